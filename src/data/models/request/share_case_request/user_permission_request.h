#pragma once

#include "core/json.h"
#include "data/models/request/access_request/access_request.h"

namespace vesparo {

// A grant of a case to a person by address; the client never knows the user id, so it goes out as null.
struct UserPermissionRequest {
    std::optional<QString> userId{};
    QString email{};
    AccessRequest access{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"user_id", &UserPermissionRequest::userId);
        f.email(u"email", &UserPermissionRequest::email);
        f.field(u"access", &UserPermissionRequest::access);
    }

    static UserPermissionRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserPermissionRequest &other) const;
};

} // namespace vesparo
