/*
 * Moves a list of subscriptions between a JSON object and a typed record, leaving the reading of
 * an element to SubscriptionResponse::fromMap.
 */
#include "data/models/response/get_organization_subscriptions_response/get_organization_subscriptions_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetOrganizationSubscriptionsResponse GetOrganizationSubscriptionsResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<SubscriptionResponse>(map, u"subscriptions"_s, &SubscriptionResponse::fromMap)};
}

JsonMap GetOrganizationSubscriptionsResponse::toMap() const { return {{u"subscriptions"_s, subscriptions}}; }

QString GetOrganizationSubscriptionsResponse::toString() const
{
    // The list is rendered through textOf, separately from the JSON that toMap builds.
    return textForm(u"GetOrganizationSubscriptionsResponse", {{u"subscriptions", textOf(subscriptions)}});
}

} // namespace vesparo
