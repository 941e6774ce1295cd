/*
 * Wraps one optional group as a comparable value with JSON and text forms.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/group_response/group_response.h"

namespace vesparo {

// The answer of creating or renaming a group.
struct UpsertGroupResponse {
    // Empty by default, so a default-built answer equals another one that carries no group.
    std::optional<GroupResponse> group{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"group", &UpsertGroupResponse::group);
    }

    static UpsertGroupResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertGroupResponse &) const = default;
};

} // namespace vesparo
