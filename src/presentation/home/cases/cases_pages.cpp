/*
 * Registers the case list and the pages of a single case, each with a route, a module check and,
 * where there is a page to show, an entry step and a builder. The entry steps send load and
 * selection events to the state holders, and the builders make the widgets. The documents, reports
 * and contact pages sit in one case shell, also made here. The contact functions take their holder
 * from that shell, so they depend on the page context carrying it.
 */
#include "presentation/home/cases/cases_pages.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/contact_info/contact_info_bloc.h"
#include "data/datasources/remote/api/api_provider.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/components/page_access_shield.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/case_detail/case_leave_guard.h"
#include "presentation/home/case_detail/case_page_loads.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/content_area/contact/contact_management.h"
#include "presentation/home/content_area/report_detail/report_detail_pages.h"
#include "presentation/home/content_area/reports/reports_pages.h"
#include "presentation/home/documents/documents_pages.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The common entry step comes first, then an unforced load that does not keep the selected case;
// the pages of one case set a selection instead.
void enterCaseList(const PageContext &context, const RouteMatch &match)
{
    PageEntries::loggedWithCampaign(context, match);
    context.scope.caseListBloc()->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = false});
}

// Every page of one case selects that case in the list.
void selectCase(const PageContext &context, const RouteMatch &match)
{
    context.scope.caseListBloc()->add(case_list::SelectCaseEvent{match.param(u"caseId"_s)});
}

// Null when the page has no shell or one of another kind; both callers check for that.
CaseDetailShell *caseShellOf(const PageContext &context)
{
    return qobject_cast<CaseDetailShell *>(context.shell);
}

// The contact sheet loads its case each time its page shows, with the loading indicator up.
void checkContactInfo(const PageContext &context, const RouteMatch &match)
{
    if (auto *shell = caseShellOf(context)) {
        const QString caseId = match.param(u"caseId"_s);
        // The load is handed over as a function for CasePageLoads to run. It holds its own copies
        // of the holder's pointer and the case id, so it needs neither the route match nor the
        // context afterwards.
        CasePageLoads::of(shell, context.scope.caseListBloc())
            ->request(u"contact"_s, caseId, FeatureType::contact, [bloc = shell->contactInfoBloc(), caseId] {
                bloc->add(LoadContactInfoEvent{caseId, true});
            });
    }
    // Sent even when there is no case shell to load the contact in.
    selectCase(context, match);
}

// Turns the bare address of a case into that of its documents page: /home/cases/42 gives
// /home/cases/42/documents. It returns a path for every match, so its route is registered without
// a builder.
std::optional<QString> toCaseDocuments(const RouteMatch &match, RouteGuardContext &)
{
    return u"/home/cases/"_s + match.param(u"caseId"_s) + u"/documents"_s;
}

// A case page shows only once the case list has selected its case, and only as the user's access to
// `feature` of that case allows.
QWidget *shielded(const PageContext &context, FeatureType feature, QWidget *page)
{
    return PageAccessShield::forCasePage(context.scope.caseListBloc(), feature, page);
}

QWidget *buildContactPage(const PageContext &context, const RouteMatch &match)
{
    auto *shell = caseShellOf(context);
    if (!shell)
        return nullptr;
    auto *page = new ContactManagement(match.param(u"caseId"_s), shell->contactInfoBloc(),
                                       context.scope.caseListBloc(), context.scope.errorHandlingService(),
                                       UnsavedDrafts::of(context.router, context.scope.authBloc()));
    // The page is built for one case id, and later ids of the shell reach it through this signal.
    // The connection ends when either object is destroyed.
    QObject::connect(shell, &CaseDetailShell::caseIdChanged, page, &ContactManagement::setCaseId);
    return shielded(context, FeatureType::contact, page);
}

} // namespace

void addCasesPages(PageRegistry &pages)
{
    const ModuleCheck cases = RouteGates::module(&UserModulesEntity::cases);
    pages.add({
        .route = {.pattern = u"/home/cases"_s, .shell = ShellKind::home, .module = cases},
        .onEntry = &enterCaseList,
        .build = [](const PageContext &context, const RouteMatch &) -> QWidget * {
            return new CasesScreen(makeCasesScreenContext(context.scope, context.router));
        },
    });
    pages.add({.route = {.pattern = u"/home/cases/:caseId"_s,
                         .shell = ShellKind::home,
                         .gate = &toCaseDocuments,
                         .module = cases}});

    // The pages of one case, in the case shell. The shell is a composition root: it makes the holders its
    // pages share.
    pages.setShell(ShellKind::caseDetail, [](const PageContext &c) -> RouteShell * {
        auto *shell = new CaseDetailShell(c.router, c.scope.authRepository(), c.scope.apiProvider(),
                                          c.scope.clock(), makeDocumentsRepository(c.scope),
                                          {c.scope.apiProvider(), c.scope.services().firebaseProvider});
        // Attached before the shell is handed back, so the pages built in it find the report
        // holder in place.
        attachReportDetailHolder(shell, c.scope);
        new CaseLeaveGuard(shell, c.router, c.scope.authBloc(),
                           UnsavedDrafts::of(c.router, c.scope.authBloc()));
        return shell;
    });
    pages.add({
        .route = {.pattern = u"/home/cases/:caseId/documents"_s,
                  .shell = ShellKind::caseDetail,
                  .module = cases},
        .onEntry = [](const PageContext &context,
                      const RouteMatch &match) { checkDocuments(context, match.param(u"caseId"_s)); },
        .build =
            [](const PageContext &context, const RouteMatch &match) {
                // The shield goes on here, while the contact page gets its own inside
                // buildContactPage().
                return shielded(context, FeatureType::document, buildCaseDocumentsPage(context, match));
            },
    });
    pages.add({
        .route = {.pattern = u"/home/cases/:caseId/reports"_s,
                  .shell = ShellKind::caseDetail,
                  .module = cases},
        .onEntry = &checkReports,
        .build = &buildReportsPage,
    });
    pages.add({
        .route = {.pattern = u"/home/cases/:caseId/contact"_s,
                  .shell = ShellKind::caseDetail,
                  .module = cases},
        .onEntry = &checkContactInfo,
        .build = &buildContactPage,
    });
}

} // namespace vesparo
