/*
 * Converts a checkout session between JSON and the record, and renders it as text with the session
 * id and url masked.
 */
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetCheckoutSessionResponse GetCheckoutSessionResponse::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"session_id"_s), json::optString(map, u"status"_s),
            json::optString(map, u"url"_s)};
}

JsonMap GetCheckoutSessionResponse::toMap() const
{
    return {{u"session_id"_s, sessionId}, {u"status"_s, status}, {u"url"_s, url}};
}

QString GetCheckoutSessionResponse::toString() const
{
    // Only the text form masks these two values; toMap, and so toJson, passes them on as they are.
    return textForm(u"GetCheckoutSessionResponse",
                    {{u"sessionId", masked(sessionId)}, {u"status", textOf(status)}, {u"url", masked(url)}});
}

} // namespace vesparo
