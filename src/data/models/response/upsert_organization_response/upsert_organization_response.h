/*
 * Wraps one optional organization as a comparable value with JSON and text forms.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/organization_response/organization_response.h"

namespace vesparo {

// The answer of creating or renaming an organization.
struct UpsertOrganizationResponse {
    // Empty by default; check it before use, because an answer without an organization is still a
    // valid value of this type.
    std::optional<OrganizationResponse> organization{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"organization", &UpsertOrganizationResponse::organization);
    }

    static UpsertOrganizationResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertOrganizationResponse &) const = default;
};

} // namespace vesparo
