/*
 * Reads the two checkout texts from JSON and gives them back as a map or as masked text.
 */
#include "data/models/response/create_checkout_session_response/create_checkout_session_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CreateCheckoutSessionResponse CreateCheckoutSessionResponse::fromMap(const QJsonObject &map)
{
    // Both members have the same type, so swapping these two calls would compile and quietly
    // exchange the address and the id.
    return {json::optString(map, u"checkout_url"_s), json::optString(map, u"session_id"_s)};
}

JsonMap CreateCheckoutSessionResponse::toMap() const
{
    return {{u"checkout_url"_s, checkoutUrl}, {u"session_id"_s, sessionId}};
}

QString CreateCheckoutSessionResponse::toString() const
{
    return textForm(u"CreateCheckoutSessionResponse",
                    {{u"checkoutUrl", masked(checkoutUrl)}, {u"sessionId", masked(sessionId)}});
}

} // namespace vesparo
