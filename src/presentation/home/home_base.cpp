#include "presentation/home/home_base.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/file_upload/file_upload_window.h"
#include "presentation/home/navigation_area/navigation_area_desktop.h"
#include "presentation/home/navigation_area/navigation_area_mobile.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/notification/invitation_window.h"
#include "presentation/notification/notification_button.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/report_download/report_download_window.h"
#include "route/app_router.h"
#include "utils/breakpoints.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kAppBarHeight = 56;

// The product name set as a logotype, for the centre of the app bar.
QLabel *makeLogo(QWidget *parent)
{
    auto *logo = new QLabel(u"Vesparo"_s, parent);
    logo->setObjectName(u"AppBarLogo"_s);
    logo->setProperty("variant", u"appBarTitle"_s);
    logo->setTextFormat(Qt::PlainText);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = textFont(text_styles::kScreenTitle);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    logo->setFont(f);
    return logo;
}

} // namespace

HomeBase::HomeBase(AppScope &scope, AppRouter &router, QWidget *parent)
    : RouteShell(parent)
    , m_scope(scope)
    , m_router(router)
{
    setObjectName(u"HomeBase"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *appBar = new QFrame(this);
    m_appBar = appBar;
    appBar->setObjectName(u"HomeAppBar"_s);
    appBar->setProperty("variant", u"appBar"_s);
    appBar->setFixedHeight(kAppBarHeight);
    auto *bar = new QGridLayout(appBar);
    bar->setContentsMargins(8, 0, 12, 0);
    bar->setColumnStretch(1, 1);
    m_menuButton = new QToolButton(appBar);
    m_menuButton->setObjectName(u"HomeMenuButton"_s);
    m_menuButton->setIcon(icon(u"menu", Qt::white));
    m_menuButton->setIconSize(QSize(24, 24));
    m_menuButton->setFixedSize(40, 40);
    m_menuButton->setCursor(Qt::PointingHandCursor);
    m_menuButton->setToolTip(u"Open navigation menu"_s);
    m_notificationButton = new NotificationButton(scope.notificationBloc(), appBar);
    bar->addWidget(makeLogo(appBar), 0, 0, 1, 3, Qt::AlignCenter);
    bar->addWidget(m_menuButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(m_notificationButton, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(appBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_rail = new NavigationAreaDesktop(scope, router, this, this);
    body->addWidget(m_rail);
    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(u"HomePageArea"_s);
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    body->addWidget(m_pageArea, 1);
    column->addLayout(body, 1);
    // The floating upload and download windows, anchored at the shell's bottom right.
    auto *uploadWindow = new FileUploadWindow(
        scope.fileUploadBloc(), scope.caseListBloc(), scope.uiBloc(), scope.errorHandlingService(),
        [this](const QString &location) { m_router.go(location); }, this);
    auto *downloadWindow = new ReportDownloadWindow(
        scope.reportDownloadBloc(), scope.userEventBloc(), scope.clock(),
        [this] { return m_router.hasLocation() ? m_router.current().location.path : QString(); }, this);
    downloadWindow->setNeighbour(uploadWindow);

    connect(m_menuButton, &QToolButton::clicked, this, &HomeBase::openDrawer);
    connect(scope.caseListBloc().get(), &BlocBase::stateChanged, this, &HomeBase::onCaseListState);
    connect(scope.notificationBloc().get(), &BlocBase::stateChanged, this, &HomeBase::onNotificationState);
    // "Invitations" on the bell reloads them and opens the window, also when nothing is pending.
    connect(m_notificationButton, &NotificationButton::invitationsRequested, this,
            [this] { m_scope.notificationBloc()->add(LoadInvitationNotificationsEvent{.force = true}); });

    // Start steps, each time the shell is created (after every sign-in, and after a visit outside /home).
    // The invitation and visitor details have served their purpose once the user is home.
    scope.bindVisitorInfoBloc()->add(ClearVisitorInfoButKeepUtmEvent{});
    // Pending invitations open their window by themselves.
    scope.notificationBloc()->add(LoadInvitationNotificationsEvent{.force = false});
    finishCutOffSignup();
    updateLayoutMode();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateLayoutMode(); });
}

HomeBase::~HomeBase()
{
    // The drawer's entries act on this shell's router and dialogs: it does not outlive the shell.
    if (m_drawer)
        m_drawer->pop();
    // The window answers through this shell's holders and shows over its pages: it goes with the shell.
    if (m_invitationWindow)
        m_invitationWindow->pop();
}

OverlayRoute *HomeBase::invitationWindow() const
{
    // A window that was just closed is still there until the event loop deletes it.
    return m_invitationWindow && !m_invitationWindow->isFinished() ? m_invitationWindow.data() : nullptr;
}

void HomeBase::finishCutOffSignup()
{
    if (!std::holds_alternative<AuthLoggedInState>(m_scope.authBloc()->state()))
        return;
    // The sign-up's own holder reads what this machine kept of it: nothing (the usual case) ends at once;
    // a profile tied to this user and never imported (the program closed, or the import failed, at the
    // last step) is imported now, so the account gets the name, e-mail and firm that were answered.
    m_signup = SignupBloc::create<SignupBloc>(m_scope.makeSignupRepository(), m_scope.clock(),
                                              [auth = m_scope.authBloc()]() -> std::optional<QString> {
                                                  const auto *in =
                                                      std::get_if<AuthLoggedInState>(&auth->state());
                                                  return in ? std::optional(in->userId) : std::nullopt;
                                              });
    connect(m_signup.get(), &BlocBase::stateChanged, this, &HomeBase::onSignupState);
    m_signup->add(signup::StartSignupFlowEvent{});
}

void HomeBase::onSignupState()
{
    if (!m_signup)
        return;
    const auto &state = m_signup->state();
    if (const auto *failed = std::get_if<signup::SignupErrorState>(&state)) {
        m_scope.errorHandlingService()->handleError(failed->error);
    } else {
        const auto *page = std::get_if<signup::SignupPageState>(&state);
        if (!page || page->isLoadingProfile || page->savingProfile)
            return;
        if (page->importUserProfileResponse) {
            m_scope.userSettingsBloc()->add(LoadUserSettingsEvent{});
            m_scope.userEventBloc()->add(TrackGeneralEvent{
                m_router.hasLocation() ? m_router.current().location.path : QString(),
                user_event_names::kRegistered.toString(), JsonMap{{u"invited_to"_s, u"none"_s}}});
        }
    }
    // Done, either way: the next start of the home pages looks again.
    m_signup->close();
    m_signup.reset();
}

QVBoxLayout *HomeBase::contentLayout() { return static_cast<QVBoxLayout *>(m_pageArea->layout()); }

void HomeBase::updateLayoutMode()
{
    m_narrow = isNarrowWidth(window()->width());
    m_menuButton->setVisible(m_narrow);
    m_rail->setVisible(!m_narrow);
    if (!m_narrow && m_drawer)
        m_drawer->pop();
}

void HomeBase::openDrawer()
{
    if (!m_narrow || m_drawer)
        return;
    if (auto *host = OverlayHost::of(this))
        m_drawer = host->showDrawer(new NavigationAreaMobile(m_scope, m_router, this));
}

void HomeBase::mousePressEvent(QMouseEvent *event)
{
    // A tap on anything that does not take it itself ends the editing of the focused input. A press that
    // lands inside the focused widget is its own: a scroll area takes the focus on a click and lets the
    // press itself go on to its parents.
    auto *focused = QApplication::focusWidget();
    auto *pressed = childAt(event->position().toPoint());
    if (focused && isAncestorOf(focused) &&
        !(pressed && (pressed == focused || focused->isAncestorOf(pressed))))
        focused->clearFocus();
    RouteShell::mousePressEvent(event);
}

bool HomeBase::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && m_referralPending) {
        m_referralPending = false;
        QTimer::singleShot(0, this, &HomeBase::showReferralDialog);
    }
    return RouteShell::event(event);
}

void HomeBase::showReferralDialog()
{
    const auto *flags = std::get_if<ui::UIUpdatedState>(&m_scope.uiBloc()->state());
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    if (!flags || !flags->shouldPopupReferral || !settings || !settings->modules.referral)
        return;
    if (heldByEmailSetup()) {
        m_referralWaiting = true;
        return;
    }
    NavigationDialogService::showReferralDialog(this, m_scope);
}

bool HomeBase::heldByEmailSetup()
{
    auto *popup = findChild<ForceEmailSetupPopup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!popup || !popup->isShown())
        return false;
    connect(popup, &ForceEmailSetupPopup::lifted, this, &HomeBase::openWaitingWindows, Qt::UniqueConnection);
    return true;
}

void HomeBase::openWaitingWindows()
{
    const bool referral = std::exchange(m_referralWaiting, false);
    const bool invitations = std::exchange(m_invitationsWaiting, false);
    // Lifted because the shell went away (a sign-out): they are not for this session any more.
    if (!isVisible())
        return;
    if (referral)
        showReferralDialog();
    if (invitations)
        openInvitationWindow();
}

void HomeBase::trackUsage(QStringView eventName)
{
    const QString path = m_router.hasLocation() ? m_router.current().location.path : QString();
    m_scope.userEventBloc()->add(TrackGeneralEvent{path, eventName.toString(), std::nullopt});
}

void HomeBase::onCaseListState()
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_scope.caseListBloc()->state());
    if (!loaded)
        return;
    namespace names = user_event_names;
    if (loaded->createCaseSuccess) {
        trackUsage(names::kCaseCreated);
        showSnackBar(this, u"A new Case has been added"_s);
        // An answer without an id has no page to open: "/home/cases//documents" is no case.
        const QString caseId = loaded->selectedCaseId.value_or(QString());
        if (caseId.isEmpty())
            return;
        // The holder queues a reload right after this state, and that reload drops the selection: the new
        // page selects its case only after it, or the page would open with no case selected.
        QTimer::singleShot(0, this,
                           [this, caseId] { m_router.go(u"/home/cases/"_s + caseId + u"/documents"_s); });
    } else if (loaded->deleteCaseSuccess) {
        trackUsage(names::kCaseDeleted);
        showSnackBar(this, u"The selected Case has been deleted"_s);
        m_scope.userSettingsBloc()->add(RefreshUserModulesEvent{});
    } else if (loaded->disconnectCaseSuccess) {
        trackUsage(names::kCaseDisconnected);
        m_scope.userSettingsBloc()->add(RefreshUserModulesEvent{});
    }
}

void HomeBase::onNotificationState()
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&m_scope.notificationBloc()->state());
    // One window at a time: the open one follows the state, so another request only keeps it open.
    if (!loaded || !loaded->shouldPopInvitationWindow || invitationWindow())
        return;
    if (heldByEmailSetup()) {
        m_invitationsWaiting = true;
        return;
    }
    openInvitationWindow();
}

void HomeBase::openInvitationWindow()
{
    if (invitationWindow())
        return;
    m_invitationWindow = InvitationWindow::open(this, m_scope.notificationBloc(), m_scope.caseListBloc(),
                                                m_scope.userSettingsBloc(), m_scope.errorHandlingService());
}

} // namespace vesparo
