/*
 * Converts one user's share between a JSON object, the record and a readable text.
 */
#include "data/models/response/get_case_permissions_response/user_permission_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UserPermissionResponse UserPermissionResponse::fromMap(const QJsonObject &map)
{
    // The initializer is positional, so the values must follow the declaration order of the
    // fields. The first five are all optional strings: swapping two of them, say name and email,
    // would still compile and fill the wrong fields.
    return {json::optString(map, u"id"_s),
            json::optString(map, u"user_id"_s),
            json::optString(map, u"name"_s),
            json::optString(map, u"email"_s),
            json::optString(map, u"status"_s),
            json::optRecord<AccessResponse>(map, u"access"_s, &AccessResponse::fromMap)};
}

JsonMap UserPermissionResponse::toMap() const
{
    // These keys must stay equal to those read in fromMap, or a written record would not read back
    // into the same fields.
    return {{u"id"_s, id},       {u"user_id"_s, userId}, {u"name"_s, name},
            {u"email"_s, email}, {u"status"_s, status},  {u"access"_s, access}};
}

QString UserPermissionResponse::toString() const
{
    return textForm(u"UserPermissionResponse", {{u"id", textOf(id)},
                                                {u"userId", textOf(userId)},
                                                {u"name", textOf(name)},
                                                {u"email", textOf(email)},
                                                {u"status", textOf(status)},
                                                {u"access", textOf(access)}});
}

} // namespace vesparo
