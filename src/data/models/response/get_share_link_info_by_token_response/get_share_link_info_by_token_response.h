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
