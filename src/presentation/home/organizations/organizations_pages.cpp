/*
 * Registers the organizations page with its route, module gate and entry step, and gathers what
 * its screen needs from the application scope. The page passes its router along, so its screen can
 * also work with the window's unsaved drafts.
 */
#include "presentation/home/organizations/organizations_pages.h"

#include "data/repositories/auth_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/organizations/teams_management.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

TeamScreenContext makeTeamScreenContext(AppScope &scope, AppRouter *router)
{
    // The two callbacks capture the repository and the service, not the scope, so a later call
    // does not go through the scope reference. Without a router the drafts are null, which whoever
    // uses the context has to allow for.
    return TeamScreenContext{
        .userSettings = scope.userSettingsBloc(),
        .currentUserId = [auth = scope.authRepository()] { return auth->getCurrentUserId(); },
        .handleError = [errors = scope.errorHandlingService()](
                           const std::exception_ptr &error) { errors->handleError(error); },
        .drafts = router ? UnsavedDrafts::of(*router, scope.authBloc()) : nullptr,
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
            return new OrganizationsManagement(makeTeamScreenContext(context.scope, &context.router));
        },
    });
}

} // namespace vesparo
