/*
 * Holds one membership of an organization as optional texts and ties each to its JSON key, for use
 * as the element of GetOrganizationMembersResponse.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One membership of an organization; status and role stay raw texts.
struct OrganizationMemberResponse {
    std::optional<QString> id{};
    std::optional<QString> userId{};
    std::optional<QString> name{};
    std::optional<QString> organizationId{};
    std::optional<QString> status{};
    std::optional<QString> email{};
    std::optional<QString> role{};

    // A new field needs an entry here as well as in fromMap, toMap and toString, since each of
    // them lists the fields on its own.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &OrganizationMemberResponse::id);
        f.field(u"user_id", &OrganizationMemberResponse::userId);
        f.field(u"name", &OrganizationMemberResponse::name);
        f.field(u"organization_id", &OrganizationMemberResponse::organizationId);
        f.field(u"status", &OrganizationMemberResponse::status);
        f.field(u"email", &OrganizationMemberResponse::email);
        f.field(u"role", &OrganizationMemberResponse::role);
    }

    static OrganizationMemberResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Compares all the fields, so two records of one member with different roles are unequal.
    bool operator==(const OrganizationMemberResponse &) const = default;
};

} // namespace vesparo
