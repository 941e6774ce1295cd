#pragma once

#include "route/route_guards.h"

namespace vesparo {

// The redirect rules that more than one feature's pages use. Each is plain logic over the match and the
// guard context.
class RouteGates {
public:
    RouteGates() = delete;

    // Pages for a signed-out user (the sign-in choice, the code entry, sign-up): a signed-in user goes on
    // to the in-app "redirect_to" target, else home.
    static std::optional<QString> signedOutOnly(const RouteMatch &match, RouteGuardContext &context);

    // Pages that need a signed-in user: anyone else is sent to sign in and brought back afterwards.
    // `reason` is the log line written when that happens.
    static RouteGate signedInOnly(QString reason);

    // Always on to `target`, the location's campaign values captured first.
    static RouteGate redirectTo(QString target);

    // The rule of "/home", the parent of every page under it: a signed-out user signs in first and comes
    // back; a signed-in one goes on to the in-app "redirect_to" target, else stays on a page whose module
    // is on, else lands on the first page that is open to them.
    static std::optional<QString> homeSection(const RouteMatch &match, RouteGuardContext &context);

    // The page belongs to the module with this switch.
    static ModuleCheck module(bool UserModulesEntity::*flag);
    // The page is open whatever the modules are, once they are known.
    static ModuleCheck anyModules();
};

// The routes that only lead elsewhere: the root, the old reset links and the catch-all.
void addRedirectRoutes(RouteTable &routes);

} // namespace vesparo
