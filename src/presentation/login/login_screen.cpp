/*
 * Builds the phone number form and drives it from the auth bloc's state. Sign In, or Enter in the
 * field, adds an event with the dialling code and the digits; the answer comes back as a new
 * state, which onAuthState turns into an error dialog, the SMS code window, the ring in the button
 * or the move to the next page. updateBody then picks form or spinner from the same state. The
 * dialling code to send is kept in m_selectedCountryCode, which both the selector and a pasted
 * number update.
 */
#include "presentation/login/login_screen.h"

#include "bloc/auth/auth_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/auth/logo_app_bar.h"
#include "presentation/auth/sign_in_navigation.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/login/country_code_section.h"
#include "presentation/login/phone_number_field.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "utils/breakpoints.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Shared with the selector, so that the two outlined boxes in the row are equally tall (48).
constexpr int kFieldHeight = CountryCodeSection::kHeight;

// The text of the failure that a state carries, if any.
std::optional<QString> errorText(const AuthState &state)
{
    // AuthInitial carries an error that has to be translated into a message, while
    // AuthLoggingInState carries the finished text.
    if (const auto *initial = std::get_if<AuthInitial>(&state); initial && initial->error)
        return ErrorHandlingService().getErrorMsg(initial->error);
    if (const auto *loggingIn = std::get_if<AuthLoggingInState>(&state); loggingIn && loggingIn->error)
        return *loggingIn->error;
    return std::nullopt;
}

// A style sheet rule that tests a dynamic property is not evaluated again when the property
// changes; the widget has to be polished anew.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

LoginScreen::LoginScreen(AppScope &scope, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_router(router)
    , m_selectedCountryCode(u"+1"_s)
{
    setObjectName(u"LoginScreen"_s);
    setAutoFillBackground(true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new LogoAppBar(this));

    m_body = new QStackedWidget(this);
    // Has to come before the connection below: onAuthState reaches setLoading, which uses the
    // button and ring that buildForm creates.
    m_form = buildForm();
    m_body->addWidget(m_form);
    m_spinner = new MyCircleLoading(m_body);
    m_body->addWidget(m_spinner);
    root->addWidget(m_body, 1);

    // The signal reports later changes only, so updateBody runs once by hand for the state the
    // bloc is in already.
    connect(m_scope.authBloc().get(), &BlocBase::stateChanged, this, &LoginScreen::onAuthState);
    updateBody();
}

LoginScreen::~LoginScreen() = default;

// Creates the form's widgets and stores them in the members. The returned page has no parent yet;
// adding it to m_body gives it one.
QWidget *LoginScreen::buildForm()
{
    const auto &t = kMyLightTheme;
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);

    auto *form = new QWidget(page);
    form->setObjectName(u"authLogin"_s);
    form->setMaximumWidth(kFormMaxWidth);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addStretch(1);
    // With 1000 against 1 and 1 the form takes nearly all the width until it reaches
    // kFormMaxWidth; the stretches share what is left. In a page 1000 wide, 952 remain inside the
    // margins: 400 for the form and about 276 on each side.
    outer->addWidget(form, 1000);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_countryCode = new CountryCodeSection(form);
    m_countryCode->setSelectedCountryCode(m_selectedCountryCode);
    connect(m_countryCode, &CountryCodeSection::countryCodeChanged, this, [this](const QString &code) {
        if (!code.isEmpty())
            m_selectedCountryCode = code;
    });
    // Aligned to the top because the column beside it is taller by the error line; centred, the
    // selector would sit lower than the field.
    row->addWidget(m_countryCode, 0, Qt::AlignTop);

    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    auto *phone = new PhoneNumberField(form);
    m_phone = phone;
    m_phone->setObjectName(u"phoneField"_s);
    m_phone->setPlaceholderText(u"Mobile Phone number"_s);
    m_phone->setAccessibleName(u"Mobile Phone number"_s);
    m_phone->setFixedHeight(kFieldHeight);
    m_phone->addAction(icon(u"phone", t.color(t.secondaryText)), QLineEdit::LeadingPosition);
    // The selector's signal stands for a choice by the user, so the code to send is set here
    // directly as well as shown in the selector. Pasting "+44 7700 900123" leaves "+44" here and
    // "7700900123" in the field.
    connect(phone, &PhoneNumberField::countryCodePasted, this, [this](const QString &code) {
        m_selectedCountryCode = code;
        m_countryCode->setSelectedCountryCode(code);
    });
    // textEdited, unlike textChanged, stays silent on setText, so filling the field from code does
    // not count as touching it.
    connect(m_phone, &QLineEdit::textEdited, this, [this] {
        m_phoneTouched = true;
        validatePhone();
    });
    // Enter bypasses the button, so its disabled state is checked here; otherwise a second request
    // could go out while one is running.
    connect(m_phone, &QLineEdit::returnPressed, this, [this] {
        if (m_signIn->isEnabled())
            signIn();
    });
    fieldColumn->addWidget(m_phone);
    m_phoneError = new QLabel(u"Required"_s, form);
    m_phoneError->setObjectName(u"phoneError"_s);
    applyTextStyle(m_phoneError, text_styles::kFieldError);
    m_phoneError->setContentsMargins(12, 0, 0, 0);
    // The hidden label keeps its place in the layout, so the button below does not jump when
    // "Required" comes and goes.
    QSizePolicy keep = m_phoneError->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_phoneError->setSizePolicy(keep);
    m_phoneError->hide();
    fieldColumn->addWidget(m_phoneError);
    row->addLayout(fieldColumn, 1);
    column->addLayout(row);
    column->addSpacing(12);

    m_signIn = new QPushButton(u"Sign In"_s, form);
    m_signIn->setObjectName(u"signInButton"_s);
    m_signIn->setProperty("large", true);
    m_signIn->setCursor(Qt::PointingHandCursor);
    connect(m_signIn, &QPushButton::clicked, this, &LoginScreen::signIn);
    // The layout makes the ring follow the button's size; setLoading empties the caption while the
    // ring is visible.
    auto *ringLayout = new QHBoxLayout(m_signIn);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_signInRing = new MyCircleLoading(m_signIn);
    m_signInRing->hide();
    ringLayout->addWidget(m_signInRing);
    column->addWidget(m_signIn);
    column->addSpacing(24);

    m_signUp = new QLabel(form);
    m_signUp->setObjectName(u"signUpLink"_s);
    m_signUp->setTextFormat(Qt::RichText);
    m_signUp->setAlignment(Qt::AlignCenter);
    m_signUp->setWordWrap(true);
    // The link's colour is written into the markup because rich text draws links in the palette's
    // link colour, not the label's text colour. The href only makes the text clickable: goToSignUp
    // picks the route.
    m_signUp->setText(
        u"Don't have an account yet? <a href=\"signup\" style=\"color:%1; "
        u"text-decoration:underline;\">Click here to sign up.</a>"_s.arg(t.color(t.primary).name()));
    setForeground(m_signUp, t.color(t.secondaryText));
    connect(m_signUp, &QLabel::linkActivated, this, &LoginScreen::goToSignUp);
    column->addWidget(m_signUp);
    column->addStretch(1);
    return page;
}

OverlayRoute *LoginScreen::smsWindowRoute() const { return m_smsRoute; }

bool LoginScreen::isShowingForm() const { return m_body->currentWidget() == m_form; }

// The order of the branches matters. An error comes first, so a logging-in state with both an
// error and session info shows the error and opens no code window. A logged-in state whose
// settings are not loaded falls through to the last branch, and updateBody shows the spinner for
// it.
void LoginScreen::onAuthState()
{
    const AuthState &state = m_scope.authBloc()->state();
    if (const auto error = errorText(state)) {
        setLoading(false);
        showErrorDialog(*error);
    } else if (const auto *loggedIn = std::get_if<AuthLoggedInState>(&state);
               loggedIn && loggedIn->isUserSettingsLoaded) {
        SignInNavigation::proceedAfterSignIn(m_scope, m_router);
    } else if (const auto *loggingIn = std::get_if<AuthLoggingInState>(&state)) {
        if (loggingIn->sessionInfo)
            showSmsDialog(*loggingIn->sessionInfo);
        setLoading(loggingIn->isLoading);
    } else {
        setLoading(false);
    }
    updateBody();
}

// Depends on the bloc's state alone, so it can be called at any time. AuthLoggingInState keeps the
// form, where the button's ring shows the progress.
void LoginScreen::updateBody()
{
    const AuthState &state = m_scope.authBloc()->state();
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&state);
    const bool waiting =
        std::holds_alternative<AuthLoadingState>(state) || (loggedIn && !loggedIn->isUserSettingsLoaded);
    m_body->setCurrentWidget(waiting ? static_cast<QWidget *>(m_spinner) : m_form);
}

void LoginScreen::setLoading(bool loading)
{
    m_isLoading = loading;
    m_signIn->setEnabled(!loading);
    m_signIn->setText(loading ? QString() : u"Sign In"_s);
    m_signInRing->setVisible(loading);
}

void LoginScreen::validatePhone()
{
    const bool invalid = m_phoneTouched && m_phone->text().isEmpty();
    m_phoneError->setVisible(invalid);
    // A property never set reads as false, so a field without an error is not polished needlessly;
    // after that only a real change costs a repolish.
    if (m_phone->property("error").toBool() != invalid) {
        m_phone->setProperty("error", invalid);
        repolish(m_phone);
    }
}

// Code and digits are joined without a separator: "+1-684" and "6331234" go out as
// "+1-6846331234".
void LoginScreen::signIn()
{
    // Sent as it stands: an empty field asks for a code for the dialling code alone, and the service's
    // answer says what is wrong.
    m_scope.authBloc()->add(SignInWithPhoneNumberEvent{.phoneNumber = m_selectedCountryCode + m_phone->text(),
                                                       .skipCheck = false});
}

void LoginScreen::goToSignUp() { m_router.go(SignInNavigation::withRedirect(u"/signup"_s, m_router)); }

// Shows nothing when the page has no overlay host. The free function needs its namespace, as this
// member hides it.
void LoginScreen::showErrorDialog(const QString &message)
{
    // Every failure here is about the number: after a click on "Sign In" the keyboard would go back to that
    // button, disabled meanwhile while the code was checked.
    if (auto *host = OverlayHost::of(this))
        giveKeyboardToFieldOnClose(vesparo::showErrorDialog(host, message, {.dismissible = false}), m_phone,
                                   this);
}

void LoginScreen::showSmsDialog(const QString &sessionInfo)
{
    // The callback holds the bloc and the session info rather than this page, so the window can
    // still submit if the page is gone, and the code is sent with the session it was asked for.
    m_smsRoute = SmsCodeWindow::open(this, [auth = m_scope.authBloc(), sessionInfo](const QString &code) {
        auth->add(VerifyPhoneEvent{.smsCode = code, .sessionInfo = sessionInfo});
    });
}

void LoginScreen::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the fields ends the editing.
    if (auto *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Replaces buildForm's side margins of 24 from the first resize on; top and bottom stay at 24.
    const int margin = isNarrowWidth(width()) ? 16 : 24;
    m_form->layout()->setContentsMargins(margin, 24, margin, 24);
}

} // namespace vesparo
