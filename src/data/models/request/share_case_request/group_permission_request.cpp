/*
 * Reads, writes and prints a group's grant, leaving the access part to AccessRequest.
 */
#include "data/models/request/share_case_request/group_permission_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GroupPermissionRequest GroupPermissionRequest::fromMap(const QJsonObject &map)
{
    // A missing "access" is read from an empty object, so AccessRequest::fromMap decides what a
    // grant without details means.
    return {json::optString(map, u"group_id"_s).value_or(QString()),
            AccessRequest::fromMap(json::optObject(map, u"access"_s).value_or(QJsonObject()))};
}

JsonMap GroupPermissionRequest::toMap() const { return {{u"group_id"_s, groupId}, {u"access"_s, access}}; }

QString GroupPermissionRequest::toString() const
{
    return textForm(u"GroupPermissionRequest", {{u"groupId", textOf(groupId)}, {u"access", textOf(access)}});
}

} // namespace vesparo
