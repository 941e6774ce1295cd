/*
 * Carries one group's id, name and the user's role in it, in the form used as the list element of
 * `GetUserGroupsResponse`.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// A group of the signed-in user; `userRole` "owner" marks its owner.
struct GroupResponse {
    std::optional<QString> id{};
    std::optional<QString> name{};
    // Kept as the text received, without a check against known roles; an absent role is an empty
    // optional and does not equal "owner".
    std::optional<QString> userRole{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &GroupResponse::id);
        f.field(u"name", &GroupResponse::name);
        f.field(u"user_role", &GroupResponse::userRole);
    }

    static GroupResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupResponse &) const = default;
};

} // namespace vesparo
