#pragma once

#include "route/router_view.h"

namespace vesparo {

class AppScope;
class AppRouter;

// The shells and pages of every route, built from the application-wide holders. Pages whose screens do
// not exist yet are the plain page that names the route.
RouteWidgets makeRouteWidgets(AppScope &scope, AppRouter &router);

} // namespace vesparo
