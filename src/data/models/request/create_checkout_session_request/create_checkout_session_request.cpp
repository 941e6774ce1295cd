/*
 * Reads, writes and prints the checkout request, keeping the promo code out of the readable text.
 */
#include "data/models/request/create_checkout_session_request/create_checkout_session_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CreateCheckoutSessionRequest CreateCheckoutSessionRequest::fromMap(const QJsonObject &map)
{
    // A missing quantity becomes 0, the member's own default, while a missing code stays unset.
    return {json::optInt(map, u"quantity"_s).value_or(0), json::optString(map, u"promo_code"_s)};
}

JsonMap CreateCheckoutSessionRequest::toMap() const
{
    return {{u"quantity"_s, quantity}, {u"promo_code"_s, promoCode}};
}

QString CreateCheckoutSessionRequest::toString() const
{
    // masked replaces textOf here, in line with the secret entry in describe.
    return textForm(u"CreateCheckoutSessionRequest",
                    {{u"quantity", textOf(quantity)}, {u"promoCode", masked(promoCode)}});
}

} // namespace vesparo
