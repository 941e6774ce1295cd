/*
 * Reads the groups and users arrays into two lists, each with its own element parser, and writes
 * them back under the same keys.
 */
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetCasePermissionsResponse GetCasePermissionsResponse::fromMap(const QJsonObject &map)
{
    // Groups come first because that member is declared first.
    return {json::optList<GroupPermissionResponse>(map, u"groups"_s, &GroupPermissionResponse::fromMap),
            json::optList<UserPermissionResponse>(map, u"users"_s, &UserPermissionResponse::fromMap)};
}

JsonMap GetCasePermissionsResponse::toMap() const { return {{u"groups"_s, groups}, {u"users"_s, users}}; }

QString GetCasePermissionsResponse::toString() const
{
    return textForm(u"GetCasePermissionsResponse", {{u"groups", textOf(groups)}, {u"users", textOf(users)}});
}

} // namespace vesparo
