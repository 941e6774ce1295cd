/*
 * Serves the reports tab of a case: one function asks for the case's reports and selects the case,
 * the other builds the page and hands it its blocs and callbacks. Both reach the reports bloc
 * through the case shell in the page context; without one, the check still selects the case and
 * the build returns null. A built page then follows the shell's case changes by signal, so
 * callbacks that depend on the route read it when they run.
 */
#include "presentation/home/content_area/reports/reports_pages.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/directory/directory_bloc.h"
#include "bloc/reports/reports_bloc.h"
#include "core/app_config.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/documents_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/components/page_access_shield.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/case_detail/case_page_loads.h"
#include "presentation/home/content_area/reports/build_report/build_report_window.h"
#include "presentation/home/content_area/reports/reports_management.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Null when the context has no shell or a shell of another type, so callers test the result before
// using it.
CaseDetailShell *caseShellOf(const PageContext &context)
{
    return qobject_cast<CaseDetailShell *>(context.shell);
}

} // namespace

void checkReports(const PageContext &context, const RouteMatch &match)
{
    const QString caseId = match.param(u"caseId"_s);
    if (auto *shell = caseShellOf(context); shell && shell->reportsBloc()) {
        // The callback holds its own copies of the bloc handle and the case id, so it does not
        // depend on `match` or `context` outliving this call.
        CasePageLoads::of(shell, context.scope.caseListBloc())
            ->request(u"reports"_s, caseId, FeatureType::report, [bloc = shell->reportsBloc(), caseId] {
                bloc->add(reports::LoadReportsEvent{caseId});
            });
    }
    // Stands outside the shell test: the case gets selected even when there is no reports bloc to
    // load into.
    context.scope.caseListBloc()->add(case_list::SelectCaseEvent{caseId});
}

QWidget *buildReportsPage(const PageContext &context, const RouteMatch &match)
{
    auto *shell = caseShellOf(context);
    if (!shell || !shell->reportsBloc())
        return nullptr;
    const QString caseId = match.param(u"caseId"_s);
    AppScope &scope = context.scope;
    // The callbacks below keep this router's address without a guard, so it has to outlive the
    // page.
    AppRouter &router = context.router;
    // The page stays across cases: the wizard reads where it was opened from when it opens.
    auto currentPath = [router = &router] {
        return router->hasLocation() ? router->current().location.path : QString();
    };
    auto api = scope.services().apiProvider;
    auto firebase = scope.services().firebaseProvider;
    // Each call makes a new directory bloc over a new repository, so the page and a wizard do not
    // share directory state.
    auto makeDirectory = [api, firebase]() -> std::shared_ptr<DirectoryBloc> {
        return DirectoryBloc::create<DirectoryBloc>(
            std::make_shared<DocumentsRepository>(api, firebase, AppConfig::instance().contentUrl()));
    };

    ReportsManagement::Services services;
    services.reports = shell->reportsBloc();
    services.caseList = scope.caseListBloc();
    services.ui = scope.uiBloc();
    services.userEvents = scope.userEventBloc();
    services.errors = scope.errorHandlingService();
    services.downloads = scope.reportDownloadBloc();
    services.makeDirectory = makeDirectory;
    services.supportEmail = AppConfig::instance().supportEmail();
    auto errors = scope.errorHandlingService();
    // Captures handles and callbacks by value, since the page may call this long after the build
    // has returned. Every call fills a fresh set of services.
    services.buildReportWindow = [reportsBloc = shell->reportsBloc(), caseList = scope.caseListBloc(),
                                  userEvents = scope.userEventBloc(), clock = scope.clock(), makeDirectory,
                                  currentPath, errors]() -> QWidget * {
        BuildReportWindow::Services wizard;
        wizard.reports = reportsBloc;
        wizard.caseList = caseList;
        wizard.userEvents = userEvents;
        wizard.makeDirectory = makeDirectory;
        wizard.clock = clock;
        wizard.currentUrl = currentPath();
        wizard.handleError = [errors](std::exception_ptr error) {
            if (errors)
                errors->handleError(error);
        };
        // Returned without a parent: whoever calls the factory has to take the window over.
        return new BuildReportWindow(std::move(wizard));
    };
    services.navigate = [&router](const QString &to) { router.go(to); };
    // A snapshot from build time, unlike the wizard's `currentPath()`, which is read again at each
    // opening.
    services.currentPath = match.location.path;
    auto *page = new ReportsManagement(caseId, std::move(services));
    // The constructor covers the first case and this signal the later ones. It targets the page
    // itself, not the shield returned below.
    QObject::connect(shell, &CaseDetailShell::caseIdChanged, page, &ReportsManagement::setCaseId);
    return PageAccessShield::forCasePage(scope.caseListBloc(), FeatureType::report, page);
}

} // namespace vesparo
