#pragma once

#include "core/json.h"
#include "data/models/request/share_case_request/group_permission_request.h"
#include "data/models/request/share_case_request/user_permission_request.h"

namespace vesparo {

// New grants of a case (or of all cases); both keys are always written.
struct ShareCaseRequest {
    std::optional<QList<GroupPermissionRequest>> groups{};
    std::optional<QList<UserPermissionRequest>> users{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"groups", &ShareCaseRequest::groups);
        f.field(u"users", &ShareCaseRequest::users);
    }

    static ShareCaseRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ShareCaseRequest &) const = default;
};

} // namespace vesparo
