/*
 * Reads, writes and prints the grants of a shared case, held as separate lists for groups and
 * users.
 */
#include "data/models/request/share_case_request/share_case_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ShareCaseRequest ShareCaseRequest::fromMap(const QJsonObject &map)
{
    // optList is given the element type's own fromMap, so a group entry is read by the same code
    // as a single GroupPermissionRequest.
    return {json::optList<GroupPermissionRequest>(map, u"groups"_s, &GroupPermissionRequest::fromMap),
            json::optList<UserPermissionRequest>(map, u"users"_s, &UserPermissionRequest::fromMap)};
}

JsonMap ShareCaseRequest::toMap() const { return {{u"groups"_s, groups}, {u"users"_s, users}}; }

QString ShareCaseRequest::toString() const
{
    return textForm(u"ShareCaseRequest", {{u"groups", textOf(groups)}, {u"users", textOf(users)}});
}

} // namespace vesparo
