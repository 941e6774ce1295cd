#pragma once

#include "route/route_shell.h"

#include <QPointer>

namespace vesparo {

class AppRouter;
class AppScope;
class WebUpdateBanner;

// The outermost shell around every page. It starts loading the signed-in user's data, completes the
// sign-in once the settings have settled, clears the application-wide state at sign-out, sends the user
// home when a module in use is switched off, reports page changes, and wraps every page in the update
// banner.
class ScreenBase final : public RouteShell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenBase)
public:
    ScreenBase(AppScope &scope, AppRouter &router, QWidget *parent = nullptr);
    ~ScreenBase() override;

    void routeChanged(const RouteMatch &match) override;

protected:
    QVBoxLayout *contentLayout() override;

private:
    void initAllBloc();
    void onAuthState();
    void onUserSettingsState();
    void checkAndRedirectIfForbidden();

    AppScope &m_scope;
    AppRouter &m_router;
    WebUpdateBanner *m_banner = nullptr;
    QWidget *m_pageArea = nullptr;
    QString m_lastReportedPath;
    bool m_settingsErrorShown = false;
};

} // namespace vesparo
