#pragma once

#include "core/json.h"
#include "data/models/request/access_request/access_request.h"

namespace vesparo {

// A grant of a case, or of all cases, to a group.
struct GroupPermissionRequest {
    QString groupId{};
    AccessRequest access{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"group_id", &GroupPermissionRequest::groupId);
        f.field(u"access", &GroupPermissionRequest::access);
    }

    static GroupPermissionRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupPermissionRequest &) const = default;
};

} // namespace vesparo
