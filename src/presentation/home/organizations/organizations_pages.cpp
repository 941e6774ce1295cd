#include "presentation/home/organizations/organizations_pages.h"

#include "data/repositories/auth_repository.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/home/organizations/teams_management.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

TeamScreenContext makeTeamScreenContext(AppScope &scope)
{
    return TeamScreenContext{
        .userSettings = scope.userSettingsBloc(),
        .currentUserId = [auth = scope.authRepository()] { return auth->getCurrentUserId(); },
    };
}

void addOrganizationsPages(PageRegistry &pages)
{
    // The screen asks for what it shows itself.
    pages.add({
        .route = {.pattern = u"/home/organizations"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::organizations)},
        .onEntry = &PageEntries::loggedWithCampaign,
        .build = [](const PageContext &context, const RouteMatch &) -> QWidget * {
            return new OrganizationsManagement(makeTeamScreenContext(context.scope));
        },
    });
}

} // namespace vesparo
