/*
 * Adds the signed-out-only /auth route to the registry with a builder for the choice screen, and
 * supplies the entry hook that hands a link's visitor id to the visitor bloc.
 */
#include "presentation/auth/auth_pages.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_choice_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void enterSignInPage(const PageContext &context, const RouteMatch &match)
{
    PageEntries::loggedWithCampaign(context, match);
    // Only presence is tested: a link without visitor_id adds no event.
    if (const auto visitor = match.location.queryValue(u"visitor_id"_s))
        context.scope.bindVisitorInfoBloc()->add(CacheVisitorIdEvent{*visitor});
}

void addAuthPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/auth"_s, .name = u"auth"_s, .gate = &RouteGates::signedOutOnly},
        .onEntry = &enterSignInPage,
        .build = [](const PageContext &c, const RouteMatch &) -> QWidget * {
            return new AuthChoiceScreen(c.scope, c.router);
        },
    });
}

} // namespace vesparo
