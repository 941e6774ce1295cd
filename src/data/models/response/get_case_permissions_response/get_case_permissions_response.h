/*
 * Keeps group grants and user grants apart in two optional lists, each with its own record type,
 * and offers both keys to a visitor.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_case_permissions_response/group_permission_response.h"
#include "data/models/response/get_case_permissions_response/user_permission_response.h"

namespace vesparo {

// The grants of one case, or the all-cases grants of the user.
struct GetCasePermissionsResponse {
    // One list may hold a value while the other has none, so test each before reading it.
    std::optional<QList<GroupPermissionResponse>> groups{};
    std::optional<QList<UserPermissionResponse>> users{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"groups", &GetCasePermissionsResponse::groups);
        f.field(u"users", &GetCasePermissionsResponse::users);
    }

    static GetCasePermissionsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetCasePermissionsResponse &) const = default;
};

} // namespace vesparo
