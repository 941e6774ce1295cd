/*
 * Wraps the members of an organization in a record that can be read, written, printed and
 * compared.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_organization_members_response/organization_member_response.h"

namespace vesparo {

// The members of one organization.
struct GetOrganizationMembersResponse {
    // An empty optional means that no list was read, which differs from an organization with an
    // empty list.
    std::optional<QList<OrganizationMemberResponse>> members{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"members", &GetOrganizationMembersResponse::members);
    }

    static GetOrganizationMembersResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetOrganizationMembersResponse &) const = default;
};

} // namespace vesparo
