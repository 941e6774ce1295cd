#pragma once

#include "presentation/overlay/overlay_route.h"
#include "route/route_shell.h"

#include <QPointer>

#include <memory>

class QToolButton;

namespace vesparo {

class AppRouter;
class AppScope;
class NavigationAreaDesktop;
class NotificationButton;
class SignupBloc;

// The shell of every page under /home: the app bar in the brand colour, the navigation (a rail on wide
// windows, a drawer behind the menu button on narrow ones) and the page area. It turns the case list's
// one-shot results into snack bars, navigation and usage events, and raises the timed referral pop-up
// and the invitation window. A sign-up of the signed-in user that was cut off between its phone sign-in
// and the import of its answers is finished here.
class HomeBase final : public RouteShell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeBase)
public:
    HomeBase(AppScope &scope, AppRouter &router, QWidget *parent = nullptr);
    ~HomeBase() override;

    bool isNarrow() const { return m_narrow; }
    QWidget *appBar() const { return m_appBar; }
    QToolButton *menuButton() const { return m_menuButton; }
    NotificationButton *notificationButton() const { return m_notificationButton; }
    NavigationAreaDesktop *rail() const { return m_rail; }
    // The invitation window, while it is open. There is never more than one.
    OverlayRoute *invitationWindow() const;

    // The drawer of the narrow layout, while it is open.
    OverlayRoute *drawer() const { return m_drawer; }
    void openDrawer();

protected:
    QVBoxLayout *contentLayout() override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateLayoutMode();
    void showReferralDialog();
    void onCaseListState();
    void onNotificationState();
    void openInvitationWindow();
    // True while the forced e-mail set-up keeps the user out of the pages: the windows that open by
    // themselves then wait until it lifts.
    bool heldByEmailSetup();
    void openWaitingWindows();
    void trackUsage(QStringView eventName);
    void finishCutOffSignup();
    void onSignupState();

    AppScope &m_scope;
    AppRouter &m_router;
    QWidget *m_appBar;
    QToolButton *m_menuButton;
    NotificationButton *m_notificationButton;
    NavigationAreaDesktop *m_rail;
    QWidget *m_pageArea;
    QPointer<OverlayRoute> m_drawer;
    QPointer<OverlayRoute> m_invitationWindow;
    bool m_narrow = false;
    // The referral pop-up waits for the shell's first paint: the page shows before the window over it.
    bool m_referralPending = true;
    bool m_referralWaiting = false;
    bool m_invitationsWaiting = false;
    // Finishes the import of a sign-up of this user that was cut off, while it runs.
    std::shared_ptr<SignupBloc> m_signup;
};

} // namespace vesparo
