/*
 * Holds one membership of a group as optional texts and ties each to its JSON key, for use as the
 * element of GetGroupMembersResponse.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One membership of a group; status and role stay raw texts.
struct GroupMemberResponse {
    // The order of these fields is part of how fromMap works: it fills them by position, so a
    // field added or moved here needs the same change there.
    std::optional<QString> id{};
    std::optional<QString> userId{};
    std::optional<QString> name{};
    std::optional<QString> groupId{};
    std::optional<QString> status{};
    std::optional<QString> email{};
    std::optional<QString> role{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &GroupMemberResponse::id);
        f.field(u"user_id", &GroupMemberResponse::userId);
        f.field(u"name", &GroupMemberResponse::name);
        f.field(u"group_id", &GroupMemberResponse::groupId);
        f.field(u"status", &GroupMemberResponse::status);
        f.field(u"email", &GroupMemberResponse::email);
        f.field(u"role", &GroupMemberResponse::role);
    }

    static GroupMemberResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupMemberResponse &) const = default;
};

} // namespace vesparo
