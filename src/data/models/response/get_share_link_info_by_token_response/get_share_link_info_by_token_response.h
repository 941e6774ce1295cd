#pragma once

#include "core/json.h"

namespace vesparo {

// What an invitation link's token resolves to; `email` is the invited address.
struct GetShareLinkInfoByTokenResponse {
    std::optional<QString> id{};
    std::optional<QString> ownerId{};
    std::optional<QString> entityType{};
    std::optional<QString> entityId{};
    std::optional<QString> entityName{};
    std::optional<QString> email{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &GetShareLinkInfoByTokenResponse::id);
        f.field(u"owner_id", &GetShareLinkInfoByTokenResponse::ownerId);
        f.field(u"entity_type", &GetShareLinkInfoByTokenResponse::entityType);
        f.field(u"entity_id", &GetShareLinkInfoByTokenResponse::entityId);
        f.field(u"entity_name", &GetShareLinkInfoByTokenResponse::entityName);
        f.field(u"email", &GetShareLinkInfoByTokenResponse::email);
    }

    static GetShareLinkInfoByTokenResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // The organization the link leads to: only when `entityType` is exactly "org".
    std::optional<QString> getOrganizationName() const;
    std::optional<QString> getOrganizationId() const;
    bool operator==(const GetShareLinkInfoByTokenResponse &) const = default;
};

} // namespace vesparo
