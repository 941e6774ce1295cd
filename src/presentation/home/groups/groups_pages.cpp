/*
 * Registers the /home/groups route under the home shell, tied to the groups module and with
 * loggedWithCampaign as its entry hook. Its builder returns a new GroupsManagement on every call,
 * made from the scope and router of the page context.
 */
#include "presentation/home/groups/groups_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/home/organizations/organizations_pages.h"
#include "presentation/home/organizations/teams_management.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addGroupsPages(PageRegistry &pages)
{
    // The screen asks for what it shows itself.
    pages.add({
        .route = {.pattern = u"/home/groups"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::groups)},
        .onEntry = &PageEntries::loggedWithCampaign,
        .build = [](const PageContext &context, const RouteMatch &) -> QWidget * {
            return new GroupsManagement(makeTeamScreenContext(context.scope, &context.router));
        },
    });
}

} // namespace vesparo
