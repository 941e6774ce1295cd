#include "presentation/home/cases/cases_pages.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/documents/documents_pages.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

void enterCaseList(const PageContext &context, const RouteMatch &match)
{
    PageEntries::loggedWithCampaign(context, match);
    context.scope.caseListBloc()->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = false});
}

// Every page of one case selects that case in the list.
void enterCase(const PageContext &context, const RouteMatch &match)
{
    context.scope.caseListBloc()->add(case_list::SelectCaseEvent{match.param(u"caseId"_s)});
}

std::optional<QString> toCaseDocuments(const RouteMatch &match, RouteGuardContext &)
{
    return u"/home/cases/"_s + match.param(u"caseId"_s) + u"/documents"_s;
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
    // Apart from its documents, the pages of one case have no builders yet: the router shows the plain
    // page that names each.
    pages.add({.route = {.pattern = u"/home/cases/:caseId"_s,
                         .shell = ShellKind::home,
                         .gate = &toCaseDocuments,
                         .module = cases}});
    pages.add({
        .route = {.pattern = u"/home/cases/:caseId/documents"_s,
                  .shell = ShellKind::caseDetail,
                  .module = cases},
        .onEntry = [](const PageContext &context,
                      const RouteMatch &match) { checkDocuments(context, match.param(u"caseId"_s)); },
        .build = &buildCaseDocumentsPage,
    });
    for (const QString &pattern : {u"/home/cases/:caseId/reports"_s, u"/home/cases/:caseId/contact"_s}) {
        pages.add({
            .route = {.pattern = pattern, .shell = ShellKind::caseDetail, .module = cases},
            .onEntry = &enterCase,
        });
    }
    pages.add({
        .route = {.pattern = u"/home/cases/:caseId/reports/:reportId"_s,
                  .name = u"reportDetail"_s,
                  .shell = ShellKind::caseDetail,
                  .module = cases},
        .onEntry = &enterCase,
    });
}

} // namespace vesparo
