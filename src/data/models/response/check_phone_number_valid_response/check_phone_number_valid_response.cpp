/*
 * Converts a single optional flag to and from JSON and to text.
 */
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CheckPhoneNumberValidResponse CheckPhoneNumberValidResponse::fromMap(const QJsonObject &map)
{
    // Absent and false stay distinct here. Testing the optional itself only tells whether the flag
    // came, so a received false would pass; use value_or(false).
    return {json::optBool(map, u"valid"_s)};
}

JsonMap CheckPhoneNumberValidResponse::toMap() const { return {{u"valid"_s, valid}}; }

QString CheckPhoneNumberValidResponse::toString() const
{
    return textForm(u"CheckPhoneNumberValidResponse", {{u"valid", textOf(valid)}});
}

} // namespace vesparo
