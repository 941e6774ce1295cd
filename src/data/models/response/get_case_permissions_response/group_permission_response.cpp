/*
 * Converts one group's grant between JSON, the struct and text, with AccessResponse::fromMap
 * reading the nested access object.
 */
#include "data/models/response/get_case_permissions_response/group_permission_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GroupPermissionResponse GroupPermissionResponse::fromMap(const QJsonObject &map)
{
    // id and group_id are different keys of the same type, set by position. Exchanging the calls
    // would compile, and each id would land in the other's member.
    return {json::optString(map, u"id"_s), json::optString(map, u"group_id"_s),
            json::optString(map, u"name"_s),
            json::optRecord<AccessResponse>(map, u"access"_s, &AccessResponse::fromMap)};
}

JsonMap GroupPermissionResponse::toMap() const
{
    return {{u"id"_s, id}, {u"group_id"_s, groupId}, {u"name"_s, name}, {u"access"_s, access}};
}

QString GroupPermissionResponse::toString() const
{
    return textForm(u"GroupPermissionResponse", {{u"id", textOf(id)},
                                                 {u"groupId", textOf(groupId)},
                                                 {u"name", textOf(name)},
                                                 {u"access", textOf(access)}});
}

} // namespace vesparo
