/*
 * Converts the answer that wraps a list of groups, passing `GroupResponse::fromMap` as the reader
 * for the elements.
 */
#include "data/models/response/get_user_groups_response/get_user_groups_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetUserGroupsResponse GetUserGroupsResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<GroupResponse>(map, u"groups"_s, &GroupResponse::fromMap)};
}

JsonMap GetUserGroupsResponse::toMap() const { return {{u"groups"_s, groups}}; }

QString GetUserGroupsResponse::toString() const
{
    // The text form names the type and its one field, while `toMap` writes the key alone.
    return textForm(u"GetUserGroupsResponse", {{u"groups", textOf(groups)}});
}

} // namespace vesparo
