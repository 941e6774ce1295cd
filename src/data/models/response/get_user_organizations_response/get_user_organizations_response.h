/*
 * Wraps the list of organizations under the single key `organizations`, with the conversions
 * declared beside it.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/organization_response/organization_response.h"

namespace vesparo {

// The signed-in user's organizations.
struct GetUserOrganizationsResponse {
    // Check that the list is present before walking it; an empty optional holds no list, not even
    // an empty one.
    std::optional<QList<OrganizationResponse>> organizations{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"organizations", &GetUserOrganizationsResponse::organizations);
    }

    static GetUserOrganizationsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetUserOrganizationsResponse &) const = default;
};

} // namespace vesparo
