#include "presentation/signup/signup_pages.h"

#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_pages.h"
#include "presentation/signup/signup_navigation_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addSignupPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/signup"_s, .name = u"signup"_s, .gate = &RouteGates::signedOutOnly},
        .onEntry = &enterSignInPage,
        // The wizard has its own state holder and repository for as long as the page is shown.
        .build = [](const PageContext &c, const RouteMatch &) -> QWidget * {
            return new SignupNavigationScreen(c.scope, c.router, c.scope.makeSignupRepository(),
                                              c.scope.errorHandlingService(), c.scope.clock());
        },
    });
}

} // namespace vesparo
