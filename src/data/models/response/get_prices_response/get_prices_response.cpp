/*
 * Converts the price list to and from JSON, with PriceResponse::fromMap building the elements.
 */
#include "data/models/response/get_prices_response/get_prices_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetPricesResponse GetPricesResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<PriceResponse>(map, u"prices"_s, &PriceResponse::fromMap)};
}

JsonMap GetPricesResponse::toMap() const { return {{u"prices"_s, prices}}; }

QString GetPricesResponse::toString() const
{
    // Rendering the list here relies on the text form of PriceResponse.
    return textForm(u"GetPricesResponse", {{u"prices", textOf(prices)}});
}

} // namespace vesparo
