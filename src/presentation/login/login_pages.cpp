/*
 * Registers the /login route, open to signed-out users through its gate. Its page is built from
 * the scope and router in the page context; the route match goes unused, as the pattern has no
 * parameters.
 */
#include "presentation/login/login_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_pages.h"
#include "presentation/login/login_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addLoginPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/login"_s, .name = u"login"_s, .gate = &RouteGates::signedOutOnly},
        .onEntry = &enterSignInPage,
        .build = [](const PageContext &c, const RouteMatch &) -> QWidget * {
            return new LoginScreen(c.scope, c.router);
        },
    });
}

} // namespace vesparo
