#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace vesparo {

class AppRouter;
class AppScope;
class CaseListBloc;
class CasePermissionBloc;
class UnsavedDrafts;
class UserEventBloc;
class UserSettingsBloc;

// What the cases screen and its windows work with, handed in by whoever builds the page: the
// application-wide holders it reads and feeds, a maker of the state holder behind one share window, the
// error dialog, and the router's navigation and current path.
struct CasesScreenContext {
    std::shared_ptr<CaseListBloc> caseList;
    std::shared_ptr<UserSettingsBloc> userSettings;
    std::shared_ptr<UserEventBloc> userEvents;
    // A new holder (with its own repository) for each share window; the window closes it.
    std::function<std::shared_ptr<CasePermissionBloc>()> makePermissionBloc;
    std::function<void(const std::exception_ptr &)> handleError;
    std::function<void(const QString &location)> go;
    // The path of the page shown now, without its query: the page of usage events.
    std::function<QString()> currentPath;
    // Where the new-case window leaves its names when a refused session takes it away.
    std::shared_ptr<UnsavedDrafts> drafts = {};
};

// The context of the signed-in window, from the application scope and its router.
CasesScreenContext makeCasesScreenContext(AppScope &scope, AppRouter &router);

} // namespace vesparo
