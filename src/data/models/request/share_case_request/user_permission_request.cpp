#include "data/models/request/share_case_request/user_permission_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UserPermissionRequest UserPermissionRequest::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"user_id"_s), json::optString(map, u"email"_s).value_or(QString()),
            AccessRequest::fromMap(json::optObject(map, u"access"_s).value_or(QJsonObject()))};
}

JsonMap UserPermissionRequest::toMap() const
{
    return {{u"user_id"_s, userId}, {u"email"_s, email.toLower()}, {u"access"_s, access}};
}

QString UserPermissionRequest::toString() const
{
    return textForm(u"UserPermissionRequest",
                    {{u"userId", textOf(userId)}, {u"email", textOf(email)}, {u"access", textOf(access)}});
}

bool UserPermissionRequest::operator==(const UserPermissionRequest &other) const
{
    return email == other.email && access == other.access;
}

} // namespace vesparo
