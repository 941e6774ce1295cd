/*
 * Gathers what the cases screen works with from the application scope and the router, wrapping the
 * calls to the router and the error service in functions.
 */
#include "presentation/home/cases/cases_screen_context.h"

#include "bloc/case_permission/case_permission_bloc.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/case_permission_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "route/app_router.h"

namespace vesparo {

CasesScreenContext makeCasesScreenContext(AppScope &scope, AppRouter &router)
{
    const auto &auth = scope.authRepository();
    std::shared_ptr<CaseApi> cases = scope.apiProvider();
    // The router is captured by reference in go and currentPath, so it must outlive the context
    // and its copies. currentPath gives an empty string while the router has no location.
    return CasesScreenContext{
        .caseList = scope.caseListBloc(),
        .userSettings = scope.userSettingsBloc(),
        .userEvents = scope.userEventBloc(),
        .makePermissionBloc =
            [auth, cases] {
                // Each call gives a new repository and holder. Both captures are copies, so this
                // can run after makeCasesScreenContext() has returned.
                return CasePermissionBloc::create<CasePermissionBloc>(
                    std::make_shared<CasePermissionRepository>(auth, cases), auth);
            },
        .handleError = [errors = scope.errorHandlingService()](
                           const std::exception_ptr &error) { errors->handleError(error); },
        .go = [&router](const QString &location) { router.go(location); },
        .currentPath =
            [&router] { return router.hasLocation() ? router.current().location.path : QString(); },
        .drafts = UnsavedDrafts::of(router, scope.authBloc()),
    };
}

} // namespace vesparo
