#include "presentation/create_report/create_report_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_pages.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addCreateReportPages(PageRegistry &pages)
{
    // No builder yet: the router shows the plain page that names the route.
    pages.add({
        .route = {.pattern = u"/create-report"_s,
                  .name = u"create-report"_s,
                  .gate = RouteGates::signedInOnly(
                      u"Sign-in needed before creating a report; sending to /auth"_s)},
        .onEntry = &enterSignInPage,
    });
}

} // namespace vesparo
