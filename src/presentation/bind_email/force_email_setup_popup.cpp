#include "presentation/bind_email/force_email_setup_popup.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/icon_view.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
const QColor kVeilColor(0, 0, 0, 97); // black at 38%
constexpr int kCardWidth = 420;
constexpr int kMargin = 16; // between the card and the window's edges
} // namespace

ForceEmailSetupPopup::ForceEmailSetupPopup(AppScope &scope, AppRouter &router, QWidget *home)
    : QObject(home)
    , m_scope(scope)
    , m_router(router)
    , m_home(home)
{
    setObjectName(u"ForceEmailSetupPopup"_s);
    connect(m_scope.userSettingsBloc().get(), &BlocBase::stateChanged, this, &ForceEmailSetupPopup::follow);
    // The veil belongs to the pages of `home`: it comes and goes with them.
    if (home)
        home->installEventFilter(this);
    follow();
}

ForceEmailSetupPopup::~ForceEmailSetupPopup()
{
    if (m_route)
        m_route->pop();
}

bool ForceEmailSetupPopup::isShown() const { return m_route && !m_route->isFinished(); }

QWidget *ForceEmailSetupPopup::window() const { return isShown() ? m_route->content() : nullptr; }

bool ForceEmailSetupPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_home && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        follow();
    return QObject::eventFilter(watched, event);
}

void ForceEmailSetupPopup::follow()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    // A failed first load settles with the empty record the holder gives when none is cached: that is an
    // account nobody has read, not one without an address.
    const bool loaded = settings && settings->settings != UserSettingsEntity{};
    const bool wanted = loaded && settings->settings.email.isEmpty() && m_home && m_home->isVisible();
    if (wanted == isShown())
        return;
    if (wanted) {
        showVeil();
        return;
    }
    m_route->pop();
    Q_EMIT lifted();
}

void ForceEmailSetupPopup::showVeil()
{
    auto *host = OverlayHost::of(m_home);
    if (!host)
        return;
    const auto &t = kMyLightTheme;
    auto *content = new QWidget;
    content->setObjectName(u"ForceEmailSetupWindow"_s);
    content->setAttribute(Qt::WA_NoSystemBackground);
    content->setMaximumWidth(kCardWidth + 2 * kMargin);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto *card = new QFrame;
    card->setObjectName(u"ForceEmailSetupDialog"_s);
    card->setProperty("variant", u"dialog"_s);
    outer->addWidget(card);

    auto *message = new QLabel(kMessage);
    message->setWordWrap(true);
    message->setFont(t.bodyMedium());
    setForeground(message, t.color(t.strongText));
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new IconView(u"warning"_s, 30, t.color(t.strongText)), 0, Qt::AlignTop);
    top->addWidget(message, 1);
    // Made without a parent, so that the layout puts them in the keyboard's order after the text.
    auto *logout = new QPushButton(u"Log out"_s);
    auto *setUp = new QPushButton(u"Set Up Email"_s);
    logout->setProperty("variant", u"text"_s);
    setUp->setProperty("variant", u"text"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(logout);
    buttons->addStretch(1);
    buttons->addWidget(setUp);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(20);
    column->addLayout(top);
    column->addLayout(buttons);

    m_logout = logout;
    m_setUp = setUp;
    connect(logout, &QPushButton::clicked, this,
            [this] { UnsavedDrafts::of(m_router, m_scope.authBloc())->signOut(m_home); });
    connect(setUp, &QPushButton::clicked, this,
            [this] { showSettingsWindow(m_scope, m_router, m_home, SettingsPage::changeEmail); });
    m_route = host->showVeil(content, kVeilColor, /*holdsWindows=*/false);
    // Setting one up is the way on: a stray Return opens it rather than signing out.
    if (m_route->isVisible())
        setUp->setFocus(Qt::OtherFocusReason);
}

} // namespace vesparo
