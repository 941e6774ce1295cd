#include "presentation/app/app_pages.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/signup_repository.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"
#include "di/locator.h"
#include "presentation/app/app_scope.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/base/screen_base.h"
#include "presentation/bind_email/bind_email_check_screen.h"
#include "presentation/bind_email/bind_email_entry_screen.h"
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/home/restrict/restrict_screen.h"
#include "presentation/login/login_screen.h"
#include "presentation/signup/signup_navigation_screen.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

void logRoute(const RouteMatch &match)
{
    if (auto log = Locator::tryGet<LogService>())
        log->infoLog(u"[Route] "_s + match.pattern());
}

// What the page builders send before a page is shown, on every navigation that shows it.
void beforeShow(AppScope &scope, AppRouter &router, const RouteMatch &match)
{
    using enum RouteId;
    const auto capture = [&] { RouteGuards::cacheUtmParametersIfPresent(router.context(), match.location); };
    switch (match.id()) {
    case auth:
    case signup:
    case login:
    case createReport:
        logRoute(match);
        capture();
        if (const auto visitor = match.location.queryValue(u"visitor_id"_s))
            scope.bindVisitorInfoBloc()->add(CacheVisitorIdEvent{*visitor});
        break;
    case bindEmail:
    case bindEmailCheck:
        logRoute(match);
        break;
    case cases:
        logRoute(match);
        capture();
        scope.caseListBloc()->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = false});
        break;
    case home:
    case documents:
    case research:
    case groups:
    case organizations:
    case subscription:
    case restrict:
        logRoute(match);
        capture();
        break;
    case caseDocuments:
    case caseReports:
    case caseContact:
        scope.caseListBloc()->add(case_list::SelectCaseEvent{match.param(u"caseId"_s)});
        break;
    case reportDetail:
        scope.caseListBloc()->add(case_list::SelectCaseEvent{match.param(u"caseId"_s)});
        break;
    default:
        break;
    }
}

} // namespace

RouteWidgets makeRouteWidgets(AppScope &scope, AppRouter &router)
{
    RouteWidgets widgets;
    widgets.screenShell = [&scope, &router] { return new ScreenBase(scope, router); };
    widgets.homeShell = [&scope, &router] {
        auto *shell = new HomeBase(scope, router);
        shell->setCover(new ForceEmailSetupPopup(scope, router, shell));
        return shell;
    };
    NavigationDialogService::setSettingsDialogOpener(
        [&router](QWidget *context, AppScope &appScope) { showSettingsWindow(appScope, router, context); });
    widgets.beforeShow = [&scope, &router](const RouteMatch &match) { beforeShow(scope, router, match); };
    widgets.page = [&scope, &router](const RouteMatch &match) -> QWidget * {
        switch (match.id()) {
        case RouteId::auth:
            return new AuthChoiceScreen(scope, router);
        case RouteId::login:
            return new LoginScreen(scope, router);
        case RouteId::signup:
            // The wizard has its own holder and repository for as long as the page is shown.
            return new SignupNavigationScreen(
                scope, router,
                std::make_shared<SignupRepository>(Locator::get<ApiProvider>(),
                                                   Locator::get<SharedPreferencesProvider>()),
                Locator::tryGet<ErrorHandlingService>());
        case RouteId::restrict: {
            auto *page = new RestrictScreen;
            QObject::connect(page, &RestrictScreen::contactSupportRequested, page,
                             [page] { NavigationDialogService::showSupportDialog(page); });
            return page;
        }
        case RouteId::bindEmail:
            return new BindEmailEntryScreen(scope, router,
                                            match.location.queryValue(u"token"_s).value_or(QString()));
        case RouteId::bindEmailCheck:
            return new BindEmailCheckScreen(scope, router);
        default:
            return nullptr; // the placeholder
        }
    };
    return widgets;
}

} // namespace vesparo
