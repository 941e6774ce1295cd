#pragma once

#include "domain/entities/user_settings/user_modules_entity.h"
#include "route/route_table.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vesparo {

// What the guards read of the application and the two things they may do to it. The router fills it from
// the state holders; tests fill it by hand.
class RouteGuardContext {
public:
    virtual ~RouteGuardContext() = default;
    // Signed in means AuthLoggedInState with the settings loaded.
    virtual bool isSignedIn() const = 0;
    // The modules of UserSettingsUpdatedState; absent while that state is not held.
    virtual std::optional<UserModulesEntity> modules() const = 0;
    virtual bool isUserSettingsUpdated() const = 0;
    virtual bool isBindVisitorInfoUpdated() const = 0;
    // Receives the five campaign values (in order, absent ones empty) when at least one is present.
    virtual void cacheUtmParameters(const QList<std::pair<QString, QString>> &values) = 0;
    virtual void log(const QString &line) = 0;
};

class RoutingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RouteResolution {
    RouteMatch match;
    QStringList redirects; // the locations passed through, first the one asked for
};

class RouteGuards {
public:
    static constexpr int kRedirectLimit = 5;

    // Whether a page may show with these modules: only while they are known, and only for a page whose
    // module is on.
    static bool isRouteAllowed(const RouteDef &route, const std::optional<UserModulesEntity> &modules);
    static QString landingRoute(const std::optional<UserModulesEntity> &modules);
    // The five "utm_" values of a location, in order; absent ones are empty.
    static QList<std::pair<QString, QString>> extractUtmParameters(const RouteLocation &location);
    static void cacheUtmParametersIfPresent(RouteGuardContext &context, const RouteLocation &location);
    // The sign-in choice, asked to come back to `location` afterwards.
    static QString authWithReturn(const RouteLocation &location);

    // The redirect of the matched route: the rules of its sections (outermost first), then its own.
    static std::optional<QString> redirect(const RouteTable &routes, const RouteMatch &match,
                                           RouteGuardContext &context);

    // Follows redirects from `target` until a route keeps the location; throws RoutingException after
    // more than five redirects or when a location repeats.
    static RouteResolution resolve(const RouteTable &routes, const QString &target,
                                   RouteGuardContext &context);

    // A location text with the value of any "token" parameter masked, for log lines.
    static QString maskForLog(const QString &location);
};

} // namespace vesparo
