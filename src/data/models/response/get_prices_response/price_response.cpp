/*
 * Maps one price entry between JSON keys and typed members, and renders it as text. The key
 * spelling is repeated in fromMap and toMap, so a renamed key has to change in both for a round
 * trip to work.
 */
#include "data/models/response/get_prices_response/price_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

PriceResponse PriceResponse::fromMap(const QJsonObject &map)
{
    // Values are matched to members by position, so this order follows the struct. The text values
    // priceId, currency and billingCycle could be exchanged without a compile error.
    return {json::optString(map, u"price_id"_s),
            json::optDouble(map, u"price"_s),
            json::optString(map, u"currency"_s),
            json::optInt(map, u"credits"_s),
            json::optBool(map, u"allow_multiple_quantity"_s),
            json::optString(map, u"billing_cycle"_s)};
}

JsonMap PriceResponse::toMap() const
{
    return {{u"price_id"_s, priceId},
            {u"price"_s, price},
            {u"currency"_s, currency},
            {u"credits"_s, credits},
            {u"allow_multiple_quantity"_s, allowMultipleQuantity},
            {u"billing_cycle"_s, billingCycle}};
}

QString PriceResponse::toString() const
{
    return textForm(u"PriceResponse", {{u"priceId", textOf(priceId)},
                                       {u"price", textOf(price)},
                                       {u"currency", textOf(currency)},
                                       {u"credits", textOf(credits)},
                                       {u"allowMultipleQuantity", textOf(allowMultipleQuantity)},
                                       {u"billingCycle", textOf(billingCycle)}});
}

} // namespace vesparo
