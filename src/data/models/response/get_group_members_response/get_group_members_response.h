/*
 * Wraps the members of a group in a record that can be read, written, printed and compared.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_group_members_response/group_member_response.h"

namespace vesparo {

// The members of one group.
struct GetGroupMembersResponse {
    // Check that the optional holds a list before looping; an empty list in it is a value too.
    std::optional<QList<GroupMemberResponse>> members{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"members", &GetGroupMembersResponse::members);
    }

    static GetGroupMembersResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetGroupMembersResponse &) const = default;
};

} // namespace vesparo
