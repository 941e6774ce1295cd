/*
 * Supplies the gates that decide whether a navigation may stay on its route or must go elsewhere.
 * A gate returns the next location, or no value to let the route through. The decisions rest on
 * the sign-in state, a target carried in the location and the user's modules.
 */
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

std::optional<QString> signedInRedirectTarget(const RouteLocation &location, RouteGuardContext &context)
{
    auto target = inAppRedirectTarget(location);
    if (target)
        context.log(u"Redirecting to URL parameter path: "_s + RouteGuards::maskForLog(*target));
    return target;
}

} // namespace

std::optional<QString> RouteGates::signedOutOnly(const RouteMatch &match, RouteGuardContext &context)
{
    if (!context.isSignedIn())
        return std::nullopt;
    RouteGuards::cacheUtmParametersIfPresent(context, match.location);
    // A target carried in the location wins over /home.
    return signedInRedirectTarget(match.location, context).value_or(u"/home"_s);
}

RouteGate RouteGates::signedInOnly(QString reason)
{
    // The text is moved into the closure, since the gate runs after this call has ended.
    return [reason = std::move(reason)](const RouteMatch &match,
                                        RouteGuardContext &context) -> std::optional<QString> {
        if (context.isSignedIn())
            return std::nullopt;
        context.log(reason);
        RouteGuards::cacheUtmParametersIfPresent(context, match.location);
        return RouteGuards::authWithReturn(match.location);
    };
}

RouteGate RouteGates::redirectTo(QString target)
{
    return [target = std::move(target)](const RouteMatch &match,
                                        RouteGuardContext &context) -> std::optional<QString> {
        RouteGuards::cacheUtmParametersIfPresent(context, match.location);
        return target;
    };
}

// Signed-out users are sent to /auth with the way back, then a target in the location is followed,
// and only then do the modules count. Bare /home never passes: without such a target it leads on
// to the landing route, as does a section the modules do not allow.
std::optional<QString> RouteGates::homeSection(const RouteMatch &match, RouteGuardContext &context)
{
    if (!context.isSignedIn()) {
        context.log(u"User not authenticated, preserving redirect path in URL: "_s +
                    RouteGuards::maskForLog(match.location.path) + u" and redirecting to /auth"_s);
        RouteGuards::cacheUtmParametersIfPresent(context, match.location);
        return RouteGuards::authWithReturn(match.location);
    }
    if (auto target = signedInRedirectTarget(match.location, context))
        return target;
    const auto modules = context.modules();
    if (match.pattern() != u"/home"_s && RouteGuards::isRouteAllowed(*match.route, modules))
        return std::nullopt;
    return RouteGuards::landingRoute(modules);
}

// The member pointer picks which module flag the returned check reads when it runs.
ModuleCheck RouteGates::module(bool UserModulesEntity::*flag)
{
    return [flag](const UserModulesEntity &modules) { return modules.*flag; };
}

ModuleCheck RouteGates::anyModules()
{
    return [](const UserModulesEntity &) { return true; };
}

void addRedirectRoutes(RouteTable &routes)
{
    routes.add({.pattern = u"/"_s, .name = u"root"_s, .gate = RouteGates::redirectTo(u"/auth"_s)});
    routes.add({.pattern = u"/reset_email"_s, .gate = RouteGates::redirectTo(u"/home"_s)});
    routes.add({.pattern = u"/reset_name"_s, .gate = RouteGates::redirectTo(u"/home"_s)});
    // The choice depends on the sign-in state at the time of navigation, so a fixed redirectTo()
    // target would not do.
    routes.setCatchAllGate([](const RouteMatch &match, RouteGuardContext &context) -> std::optional<QString> {
        RouteGuards::cacheUtmParametersIfPresent(context, match.location);
        return context.isSignedIn() ? u"/home"_s : u"/auth"_s;
    });
}

} // namespace vesparo
