/*
 * Translates one subscription between snake_case JSON keys and typed members. Reading picks each
 * value by key but places it by position, while writing pairs each key with a named member. The
 * text form is built separately from the JSON.
 */
#include "data/models/response/get_organization_subscriptions_response/subscription_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

SubscriptionResponse SubscriptionResponse::fromMap(const QJsonObject &map)
{
    // Aggregate initialization fills the members in declaration order. Swapping the two period
    // reads would still compile, and the end date would land in currentPeriodStart.
    return {json::optString(map, u"id"_s),
            json::optString(map, u"billing_cycle"_s),
            json::optString(map, u"current_period_start"_s),
            json::optString(map, u"current_period_end"_s),
            json::optInt(map, u"credits"_s),
            json::optDouble(map, u"price"_s),
            json::optString(map, u"status"_s),
            json::optInt(map, u"quantity"_s)};
}

JsonMap SubscriptionResponse::toMap() const
{
    return {{u"id"_s, id},
            {u"billing_cycle"_s, billingCycle},
            {u"current_period_start"_s, currentPeriodStart},
            {u"current_period_end"_s, currentPeriodEnd},
            {u"credits"_s, credits},
            {u"price"_s, price},
            {u"status"_s, status},
            {u"quantity"_s, quantity}};
}

QString SubscriptionResponse::toString() const
{
    // Labels are the member names, not the JSON keys: billingCycle here is billing_cycle in toMap.
    return textForm(u"SubscriptionResponse", {{u"id", textOf(id)},
                                              {u"billingCycle", textOf(billingCycle)},
                                              {u"currentPeriodStart", textOf(currentPeriodStart)},
                                              {u"currentPeriodEnd", textOf(currentPeriodEnd)},
                                              {u"credits", textOf(credits)},
                                              {u"price", textOf(price)},
                                              {u"status", textOf(status)},
                                              {u"quantity", textOf(quantity)}});
}

} // namespace vesparo
