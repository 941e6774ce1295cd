#pragma once

#include "core/json.h"

namespace vesparo {

// An organization of the signed-in user; `userRole` "owner" marks its owner.
struct OrganizationResponse {
    std::optional<QString> id{};
    std::optional<QString> name{};
    std::optional<QString> userRole{};

    static OrganizationResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const OrganizationResponse &) const = default;
};

} // namespace vesparo
