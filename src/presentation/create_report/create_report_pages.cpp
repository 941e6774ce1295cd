/*
 * Registers the first-report flow at /create-report, behind the signed-in gate, with a builder
 * that makes a new screen from the scope's services.
 */
#include "presentation/create_report/create_report_pages.h"

#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_pages.h"
#include "presentation/create_report/create_report_navigation_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addCreateReportPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/create-report"_s,
                  .name = u"create-report"_s,
                  .gate = RouteGates::signedInOnly(
                      u"Sign-in needed before creating a report; sending to /auth"_s)},
        .onEntry = &enterSignInPage,
        // The flow has its own state holder and repository for as long as the page is shown.
        .build = [](const PageContext &c, const RouteMatch &) -> QWidget * {
            // No picker and no parent are passed: the screen falls back to the platform's file
            // dialog, and the caller has to take the widget over.
            return new CreateReportNavigationScreen(c.scope, c.router, c.scope.makeSignupRepository(),
                                                    c.scope.errorHandlingService(), c.scope.clock());
        },
    });
}

} // namespace vesparo
