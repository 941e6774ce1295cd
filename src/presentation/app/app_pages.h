#pragma once

#include "route/router_view.h"

namespace vesparo {

class AppScope;
class AppRouter;
class PageRegistry;

// Adds the pages of every feature.
void addAppPages(PageRegistry &pages);

// The client's pages, registered once for the life of the process.
const PageRegistry &appPages();

// The shells and pages of every route for one window, built from its application-wide holders. Pages
// whose screens do not exist yet are the plain page that names the route.
RouteWidgets makeRouteWidgets(AppScope &scope, AppRouter &router);

} // namespace vesparo
