#include "presentation/home/research/research_pages.h"

#include "presentation/app/page_registry.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addResearchPages(PageRegistry &pages)
{
    // No builder yet: the router shows the plain page that names the route.
    pages.add({
        .route = {.pattern = u"/home/research"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::research)},
        .onEntry = &PageEntries::loggedWithCampaign,
    });
}

} // namespace vesparo
