/*
 * Converts the members of a group between JSON and the record, leaving each element to
 * GroupMemberResponse.
 */
#include "data/models/response/get_group_members_response/get_group_members_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetGroupMembersResponse GetGroupMembersResponse::fromMap(const QJsonObject &map)
{
    // A missing list is not replaced by an empty one.
    return {json::optList<GroupMemberResponse>(map, u"members"_s, &GroupMemberResponse::fromMap)};
}

JsonMap GetGroupMembersResponse::toMap() const { return {{u"members"_s, members}}; }

QString GetGroupMembersResponse::toString() const
{
    return textForm(u"GetGroupMembersResponse", {{u"members", textOf(members)}});
}

} // namespace vesparo
