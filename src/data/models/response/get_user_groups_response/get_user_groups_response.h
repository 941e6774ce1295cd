/*
 * Wraps the list of groups under the single key `groups`, with the conversions declared beside it.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/group_response/group_response.h"

namespace vesparo {

// The signed-in user's groups.
struct GetUserGroupsResponse {
    // An absent list and an empty list are different values here, and `operator==` reports them as
    // unequal.
    std::optional<QList<GroupResponse>> groups{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"groups", &GetUserGroupsResponse::groups);
    }

    static GetUserGroupsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetUserGroupsResponse &) const = default;
};

} // namespace vesparo
