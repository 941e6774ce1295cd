#pragma once

#include "core/json.h"
#include "data/models/response/get_organization_members_response/organization_member_response.h"
#include "domain/enums/member_role.h"
#include "domain/enums/member_status.h"

namespace vesparo {

// One membership of an organization. `id` is the membership's id, which removing and leaving send;
// `userId` stays empty until the invited person has an account.
struct OrganizationMember {
    QString id;
    QString userId;
    QString name;
    QString organizationId;
    MemberStatus status = MemberStatus::pending;
    QString email;
    MemberRole role = MemberRole::member;

    static OrganizationMember fromResponse(const OrganizationMemberResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const OrganizationMember &) const = default;
};

} // namespace vesparo
