#include "presentation/home/organizations/organizations_pages.h"

#include "presentation/app/page_registry.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addOrganizationsPages(PageRegistry &pages)
{
    // No builder yet: the router shows the plain page that names the route.
    pages.add({
        .route = {.pattern = u"/home/organizations"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::organizations)},
        .onEntry = &PageEntries::loggedWithCampaign,
    });
}

} // namespace vesparo
