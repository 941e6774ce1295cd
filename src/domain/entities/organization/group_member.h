#pragma once

#include "core/json.h"
#include "data/models/response/get_group_members_response/group_member_response.h"
#include "domain/enums/member_role.h"
#include "domain/enums/member_status.h"

namespace vesparo {

// One membership of a group. `id` is the membership's id, which removing and leaving send;
// `userId` stays empty until the invited person has an account.
struct GroupMember {
    QString id;
    QString userId;
    QString name;
    QString groupId;
    MemberStatus status = MemberStatus::pending;
    QString email;
    MemberRole role = MemberRole::member;

    static GroupMember fromResponse(const GroupMemberResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupMember &) const = default;
};

} // namespace vesparo
