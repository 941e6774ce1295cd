/*
 * Shows the choice between signing up and signing in, or a spinner once the user is signed in. The
 * authentication state selects which of the two is on top and, when the user settings are loaded
 * as well, moves on to the next screen. The visitor information only changes the wording, for
 * someone who was invited. The choice's widgets do not exist until the first state that is not
 * signed in, so the updates of text and width return early until then.
 */
#include "presentation/auth/auth_choice_screen.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "core/app_config.h"
#include "presentation/app/app_scope.h"
#include "presentation/auth/logo_app_bar.h"
#include "presentation/auth/sign_in_navigation.h"
#include "presentation/components/my_circle_loading.h"
#include "route/app_router.h"
#include "utils/breakpoints.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// `widget` centred in a row, as wide as the row allows up to its maximum width.
QHBoxLayout *centred(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The large stretch factor gives the widget nearly the whole row, 1000 parts of 1002. Once it
    // reaches its maximum width, the two outer stretches share the remaining space equally, which
    // centres it.
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

QLabel *centredText(const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    setForeground(label, color);
    return label;
}

QFont headingFont(bool narrow)
{
    return textFont(narrow ? text_styles::kWelcomeNarrow : text_styles::kWelcome);
}

} // namespace

AuthChoiceScreen::AuthChoiceScreen(AppScope &scope, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_router(router)
{
    setObjectName(u"AuthChoiceScreen"_s);
    setAutoFillBackground(true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new LogoAppBar(this));

    // The choice is built when it is first shown: a start with a stored session shows only the spinner
    // here until the sign-in completes, and the choice would be built for nothing.
    m_body = new QStackedWidget(this);
    m_spinner = new MyCircleLoading(m_body);
    m_body->addWidget(m_spinner);
    root->addWidget(m_body, 1);

    connect(m_scope.authBloc().get(), &BlocBase::stateChanged, this, &AuthChoiceScreen::onAuthState);
    connect(m_scope.bindVisitorInfoBloc().get(), &BlocBase::stateChanged, this,
            &AuthChoiceScreen::updateChoice);
    // The signals report later changes only, so the present state is applied by hand here.
    updateBody();
    checkOnFirstShow();
}

AuthChoiceScreen::~AuthChoiceScreen() = default;

// Creates the page without texts on its heading and buttons: `updateChoice` fills them in, and
// `applyWidth` then corrects the wide font and margins set here. The page has no parent until
// `updateBody` inserts it into the stack, which takes ownership.
QWidget *AuthChoiceScreen::buildChoice()
{
    const auto &t = kMyLightTheme;
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(0);

    auto *column = new QWidget(page);
    column->setObjectName(u"authChoiceColumn"_s);
    column->setMaximumWidth(kColumnMaxWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = centredText(headingFont(false), t.color(t.primary), column);
    m_title->setObjectName(u"authChoiceTitle"_s);
    layout->addWidget(m_title);
    layout->addSpacing(10);
    m_subtitle = centredText(textFont(text_styles::kLead), t.color(t.secondaryText), column);
    m_subtitle->setObjectName(u"authChoiceSubtitle"_s);
    layout->addWidget(m_subtitle);
    layout->addSpacing(40);

    const auto button = [&](const char *variant) {
        auto *b = new QPushButton(column);
        // Without a variant the property stays unset, and the button keeps its default look.
        if (variant)
            b->setProperty("variant", QString::fromLatin1(variant));
        b->setProperty("large", true);
        b->setMaximumWidth(kButtonWidth);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        // Return presses the focused choice, as Space does.
        b->setAutoDefault(true);
        return b;
    };
    m_signUp = button(nullptr);
    m_signUp->setObjectName(u"signUpButton"_s);
    connect(m_signUp, &QPushButton::clicked, this, &AuthChoiceScreen::goToSignUp);
    layout->addLayout(centred(m_signUp));
    layout->addSpacing(16);
    m_signIn = button("outlined");
    m_signIn->setObjectName(u"signInButton"_s);
    connect(m_signIn, &QPushButton::clicked, this, &AuthChoiceScreen::goToSignIn);
    layout->addLayout(centred(m_signIn));
    layout->addSpacing(28);

    m_privacy = new QLabel(column);
    m_privacy->setObjectName(u"privacyLink"_s);
    m_privacy->setTextFormat(Qt::RichText);
    m_privacy->setAlignment(Qt::AlignCenter);
    m_privacy->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The link target is only a placeholder: the handler below ignores it and opens the configured
    // address.
    m_privacy->setText(u"<a href=\"privacy\" style=\"color:%1; text-decoration:underline;\">"
                       u"View Privacy Policy</a>"_s.arg(t.color(t.primary).name()));
    connect(m_privacy, &QLabel::linkActivated, this,
            [] { openExternalUrl(QUrl(AppConfig::instance().privacyPolicyUrl())); });
    layout->addWidget(m_privacy);

    // The free height is split 2 to 3, which puts the column a little above the middle: of 500
    // spare pixels, 200 go above and 300 below.
    outer->addStretch(2);
    outer->addLayout(centred(column));
    outer->addStretch(3);
    return page;
}

// Also right before the choice is built: the spinner is current then, which never equals the null
// `m_choice`.
bool AuthChoiceScreen::isShowingChoice() const { return m_body->currentWidget() == m_choice; }

// The body switches before any navigation, so a sign-in whose settings are not loaded yet shows
// the spinner and waits here for a later state.
void AuthChoiceScreen::onAuthState()
{
    updateBody();
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&m_scope.authBloc()->state());
    if (loggedIn && loggedIn->isUserSettingsLoaded)
        SignInNavigation::proceedAfterSignIn(m_scope, m_router);
}

void AuthChoiceScreen::updateBody()
{
    const bool signedIn = std::holds_alternative<AuthLoggedInState>(m_scope.authBloc()->state());
    // Built at most once and kept, so signing in and out again only switches the stack. `m_choice`
    // must be set before the two updates below, which do nothing while it is null.
    if (!signedIn && !m_choice) {
        m_choice = buildChoice();
        m_body->insertWidget(0, m_choice);
        updateChoice();
        applyWidth();
    }
    m_body->setCurrentWidget(signedIn ? static_cast<QWidget *>(m_spinner) : m_choice);
}

void AuthChoiceScreen::updateChoice()
{
    if (!m_choice)
        return;
    std::optional<GetShareLinkInfoByTokenResponse> link;
    if (const auto *visitor =
            std::get_if<BindVisitorInfoUpdatedState>(&m_scope.bindVisitorInfoBloc()->state()))
        link = visitor->details;
    const std::optional<QString> email = link ? link->email : std::nullopt;
    const std::optional<QString> organization = link ? link->getOrganizationName() : std::nullopt;
    // The e-mail alone decides whether this is an invitation; an organization without one leaves
    // the ordinary welcome. With both, the title names the organization and the first button
    // offers to join it. With an e-mail only, the title is the general invitation and that button
    // keeps its usual text, while the sign-in button still changes.
    const bool invited = email && !email->isEmpty();
    if (!invited) {
        m_title->setText(u"Welcome to Vesparo"_s);
        m_subtitle->setText(u"Choose how you'd like to get started"_s);
    } else {
        m_title->setText(organization ? u"You are invited to "_s + *organization + u'!'
                                      : u"You are invited!"_s);
        m_subtitle->setText(u"Welcome, "_s + *email);
    }
    m_signUp->setText(invited && organization ? u"Sign up and join"_s : u"Create New Account"_s);
    m_signIn->setText(invited ? u"Already have an account? Sign in"_s : u"Sign In"_s);
}

void AuthChoiceScreen::checkOnFirstShow()
{
    // A user who is already signed in when the page is built moves on once it is on screen.
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&m_scope.authBloc()->state());
    // If the settings are still loading, `onAuthState` takes over when they arrive.
    if (!loggedIn || !loggedIn->isUserSettingsLoaded)
        return;
    if (const auto *visitor =
            std::get_if<BindVisitorInfoUpdatedState>(&m_scope.bindVisitorInfoBloc()->state())) {
        if (visitor->details && visitor->details->email && !visitor->details->email->isEmpty()) {
            // Deferred to the event loop, because this runs inside the constructor and navigation
            // may replace the page being built. With `this` as context, the call is dropped if the
            // page is destroyed first.
            QTimer::singleShot(0, this, [this] { m_router.goNamed(u"bind_email_check"_s); });
        }
        return;
    }
    QTimer::singleShot(0, this, [this] { SignInNavigation::proceedToNextScreen(m_scope, m_router); });
}

void AuthChoiceScreen::goToSignUp() { m_router.go(SignInNavigation::withRedirect(u"/signup"_s, m_router)); }

void AuthChoiceScreen::goToSignIn()
{
    const QString login = SignInNavigation::withRedirect(u"/login"_s, m_router);
    // An unchanged path means that there was no redirect to carry, so the route's name is enough.
    // Otherwise the full location is used, so that the redirect is not lost.
    if (login == u"/login"_s)
        m_router.goNamed(u"login"_s);
    else
        m_router.go(login);
}

void AuthChoiceScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void AuthChoiceScreen::applyWidth()
{
    if (!m_choice)
        return;
    // Measures this page rather than the window. Only the heading font and the side margins depend
    // on the result; the top and bottom margins stay at 24.
    const bool narrow = isNarrowWidth(width());
    m_title->setFont(headingFont(narrow));
    const int margin = narrow ? 16 : 24;
    m_choice->layout()->setContentsMargins(margin, 24, margin, 24);
}

} // namespace vesparo
