/*
 * Converts a subscription change to and from JSON and to text.
 */
#include "data/models/request/update_subscription_request/update_subscription_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpdateSubscriptionRequest UpdateSubscriptionRequest::fromMap(const QJsonObject &map)
{
    // A missing price reads as an empty string and a missing quantity as 0, so after parsing an
    // absent key looks the same as an empty or zero value.
    return {json::optString(map, u"price_id"_s).value_or(QString()),
            json::optInt(map, u"quantity"_s).value_or(0)};
}

JsonMap UpdateSubscriptionRequest::toMap() const
{
    return {{u"price_id"_s, priceId}, {u"quantity"_s, quantity}};
}

QString UpdateSubscriptionRequest::toString() const
{
    return textForm(u"UpdateSubscriptionRequest",
                    {{u"priceId", textOf(priceId)}, {u"quantity", textOf(quantity)}});
}

} // namespace vesparo
