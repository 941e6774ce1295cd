#include "presentation/home/cases/cases_screen_context.h"

#include "bloc/case_permission/case_permission_bloc.h"
#include "data/repositories/case_permission_repository.h"
#include "data/services/error_handling_service.h"
#include "di/locator.h"
#include "presentation/app/app_scope.h"
#include "route/app_router.h"

#include <QDebug>

namespace vesparo {

CasesScreenContext makeCasesScreenContext(AppScope &scope, AppRouter &router)
{
    auto auth = scope.authRepository();
    return CasesScreenContext{
        .caseList = scope.caseListBloc(),
        .userSettings = scope.userSettingsBloc(),
        .userEvents = scope.userEventBloc(),
        .makePermissionBloc =
            [auth] {
                return CasePermissionBloc::create<CasePermissionBloc>(
                    std::make_shared<CasePermissionRepository>(auth), auth);
            },
        .handleError =
            [](const std::exception_ptr &error) {
                // Start-up registers the error service before any page exists; without it the failure is
                // still reported, in the log.
                if (auto errors = Locator::tryGet<ErrorHandlingService>())
                    errors->handleError(error);
                else
                    qWarning().noquote()
                        << "No error service for:" << ErrorHandlingService().getErrorMsg(error);
            },
        .go = [&router](const QString &location) { router.go(location); },
        .currentPath =
            [&router] { return router.hasLocation() ? router.current().location.path : QString(); },
    };
}

} // namespace vesparo
