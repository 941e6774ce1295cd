/*
 * Registers the subscription page: its route, the gates in front of it and the function that
 * builds its widget. The organization id travels in the URL's query and is handed to the page as
 * an optional value.
 */
#include "presentation/home/subscription/subscription_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/home/subscription/shared/subscription_context.h"
#include "presentation/home/subscription/subscription_management.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addSubscriptionPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/home/subscription"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::subscription)},
        .onEntry = &PageEntries::loggedWithCampaign,
        .build = [](const PageContext &context, const RouteMatch &match) -> QWidget * {
            auto id = match.location.queryValue(u"organization_id"_s);
            // An empty parameter counts as none, so the page falls back to the first listed
            // organization instead of looking for an empty id.
            if (id && id->isEmpty())
                id.reset();
            return new SubscriptionManagement(makeSubscriptionContext(context.scope, context.router), id);
        },
        .arguments =
            [](const RouteMatch &match) {
                // A missing and an empty parameter give the same argument list, in line with how
                // build treats them.
                return QStringList{match.location.queryValue(u"organization_id"_s).value_or(QString())};
            },
    });
}

} // namespace vesparo
