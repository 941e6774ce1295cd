#include "presentation/home/content_area/report_detail/report_detail_pages.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/report_detail/report_detail_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "core/app_config.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/report_detail_repository.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/components/page_access_shield.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/case_detail/case_page_loads.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "route/app_router.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QString kHolderName = u"reportDetailHolder"_s;

// One repository and one state holder per case shell, reused for every report opened in it.
class ReportDetailHolder final : public QObject {
public:
    ReportDetailHolder(const AppScope &scope, QObject *shell)
        : QObject(shell)
        , repository(std::make_shared<ReportDetailRepository>(scope.apiProvider(), scope.apiProvider(),
                                                              scope.apiProvider(), scope.firebaseProvider(),
                                                              QUrl(AppConfig::instance().chatSocketUrl())))
        , bloc(ReportDetailBloc::create<ReportDetailBloc>(repository, scope.clock()))
    {
        setObjectName(kHolderName);
    }
    ~ReportDetailHolder() override
    {
        bloc->close();
        // The shell goes at sign-out too: the chat's socket closes now, not whenever a handler still running
        // lets the holder go, so that no more of an answer arrives for a user who has left.
        repository->disconnectWS();
    }

    std::shared_ptr<ReportDetailRepository> repository;
    std::shared_ptr<ReportDetailBloc> bloc;
};

void enterReport(const PageContext &context, const RouteMatch &match)
{
    const QString caseId = match.param(u"caseId"_s);
    QObject *owner = context.shell ? static_cast<QObject *>(context.shell) : &context.router;
    CasePageLoads::of(owner, context.scope.caseListBloc())
        ->request(u"report"_s, caseId, FeatureType::report,
                  [bloc = reportDetailBloc(context), caseId, reportId = match.param(u"reportId"_s)] {
                      bloc->add(report_detail::LoadReportDetailEvent{caseId, reportId});
                  });
    context.scope.caseListBloc()->add(case_list::SelectCaseEvent{caseId});
}

QWidget *buildReportPage(const PageContext &context, const RouteMatch &match)
{
    const QString caseId = match.param(u"caseId"_s);
    AppRouter *router = &context.router;
    auto *shell = qobject_cast<CaseDetailShell *>(context.shell);
    ReportDetailView::Services services{
        .bloc = reportDetailBloc(context),
        .caseList = context.scope.caseListBloc(),
        .ui = context.scope.uiBloc(),
        .userEvents = context.scope.userEventBloc(),
        .errors = context.scope.errorHandlingService(),
        // The page stays across cases and reports: back leads to the list of the case shown now.
        .back =
            [router, caseId] {
                const QString shown =
                    router->hasLocation() ? router->current().param(u"caseId"_s) : QString();
                router->go(u"/home/cases/"_s + (shown.isEmpty() ? caseId : shown) + u"/reports"_s);
            },
        .currentPath =
            [router] { return router->hasLocation() ? router->current().location.path : QString(); },
        // An export asked for right after a change waits before its first status check.
        .reportChanged =
            [downloads = context.scope.reportDownloadBloc()](const QString &reportId) {
                downloads->add(report_download::MarkRecentUpdateReportEvent{reportId});
            },
        .downloads = context.scope.reportDownloadBloc(),
        .drafts = UnsavedDrafts::of(context.router, context.scope.authBloc()),
    };
    auto *view = new ReportDetailView(caseId, std::move(services));
    if (shell)
        QObject::connect(shell, &CaseDetailShell::caseIdChanged, view, &ReportDetailView::setCaseId);
    return PageAccessShield::forCasePage(context.scope.caseListBloc(), FeatureType::report, view);
}

} // namespace

void attachReportDetailHolder(QObject *shell, const AppScope &scope)
{
    if (shell && !shell->findChild<ReportDetailHolder *>(kHolderName, Qt::FindDirectChildrenOnly))
        new ReportDetailHolder(scope, shell);
}

std::shared_ptr<ReportDetailBloc> reportDetailBloc(const PageContext &context)
{
    QObject *owner = context.shell ? static_cast<QObject *>(context.shell) : &context.router;
    auto *holder = owner->findChild<ReportDetailHolder *>(kHolderName, Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new ReportDetailHolder(context.scope, owner);
    return holder->bloc;
}

void addReportDetailPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/home/cases/:caseId/reports/:reportId"_s,
                  .name = u"reportDetail"_s,
                  .shell = ShellKind::caseDetail,
                  .module = RouteGates::module(&UserModulesEntity::cases)},
        .onEntry = &enterReport,
        // The page stays while the pattern does: another report, or another case, is loaded into it.
        .build = &buildReportPage,
    });
}

} // namespace vesparo
