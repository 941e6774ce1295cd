/*
 * Reads message and error from a JSON object and writes them back as a map or text.
 */
#include "data/models/response/general_response/general_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GeneralResponse GeneralResponse::fromMap(const QJsonObject &map)
{
    // {"message":"Sent"} gives message "Sent" and leaves error without a value.
    return {json::optString(map, u"message"_s), json::optString(map, u"error"_s)};
}

JsonMap GeneralResponse::toMap() const { return {{u"message"_s, message}, {u"error"_s, error}}; }

QString GeneralResponse::toString() const
{
    return textForm(u"GeneralResponse", {{u"message", textOf(message)}, {u"error", textOf(error)}});
}

} // namespace vesparo
