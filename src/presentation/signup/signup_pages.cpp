#include "presentation/signup/signup_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_pages.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addSignupPages(PageRegistry &pages)
{
    // No builder yet: the router shows the plain page that names the route.
    pages.add({
        .route = {.pattern = u"/signup"_s, .name = u"signup"_s, .gate = &RouteGates::signedOutOnly},
        .onEntry = &enterSignInPage,
    });
}

} // namespace vesparo
