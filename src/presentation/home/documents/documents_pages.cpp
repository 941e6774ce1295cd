#include "presentation/home/documents/documents_pages.h"

#include "presentation/app/page_registry.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addDocumentsPages(PageRegistry &pages)
{
    // No builder yet: the router shows the plain page that names the route.
    pages.add({
        .route = {.pattern = u"/home/documents"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::documents)},
        .onEntry = &PageEntries::loggedWithCampaign,
    });
}

} // namespace vesparo
