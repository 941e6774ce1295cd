/*
 * Converts one group membership between a JSON object, the record and a readable text.
 */
#include "data/models/response/get_group_members_response/group_member_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GroupMemberResponse GroupMemberResponse::fromMap(const QJsonObject &map)
{
    // All seven values are optional strings placed by position, so a wrong order would compile
    // without an error. Read each row left to right: the fourth value, group_id, lands in groupId,
    // the fourth field declared.
    return {json::optString(map, u"id"_s),     json::optString(map, u"user_id"_s),
            json::optString(map, u"name"_s),   json::optString(map, u"group_id"_s),
            json::optString(map, u"status"_s), json::optString(map, u"email"_s),
            json::optString(map, u"role"_s)};
}

JsonMap GroupMemberResponse::toMap() const
{
    return {{u"id"_s, id},         {u"user_id"_s, userId}, {u"name"_s, name}, {u"group_id"_s, groupId},
            {u"status"_s, status}, {u"email"_s, email},    {u"role"_s, role}};
}

QString GroupMemberResponse::toString() const
{
    // The labels here are the C++ field names, such as userId, while the JSON uses user_id; this
    // text is not meant to be read back by fromMap.
    return textForm(u"GroupMemberResponse", {{u"id", textOf(id)},
                                             {u"userId", textOf(userId)},
                                             {u"name", textOf(name)},
                                             {u"groupId", textOf(groupId)},
                                             {u"status", textOf(status)},
                                             {u"email", textOf(email)},
                                             {u"role", textOf(role)}});
}

} // namespace vesparo
