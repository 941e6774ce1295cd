#pragma once

#include "route/route_guards.h"

namespace vesparo {

class AppScope;

// What the router's guards read of the application-wide state holders, and where their campaign capture
// and log lines go.
class AppRouteContext final : public RouteGuardContext {
public:
    explicit AppRouteContext(const AppScope &scope);

    bool isSignedIn() const override;
    std::optional<UserModulesEntity> modules() const override;
    bool isUserSettingsUpdated() const override;
    bool isBindVisitorInfoUpdated() const override;
    void cacheUtmParameters(const QList<std::pair<QString, QString>> &values) override;
    void log(const QString &line) override;

private:
    const AppScope &m_scope;
};

} // namespace vesparo
