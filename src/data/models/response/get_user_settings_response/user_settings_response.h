#pragma once

#include "core/json.h"

namespace vesparo {

// The account record on the wire; the dates stay the ISO-8601 texts received.
struct UserSettingsResponse {
    std::optional<QString> id{};
    std::optional<QString> name{};
    std::optional<QString> mobileNumber{};
    std::optional<QString> email{};
    std::optional<QString> ownerId{};
    std::optional<QString> plan{};
    std::optional<QString> referrer{};
    std::optional<QString> websiteVisitorId{};
    std::optional<QString> websiteVisitorIp{};
    std::optional<QString> status{};
    std::optional<QString> dateCreated{};
    std::optional<QString> dateUpdated{};

    static UserSettingsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserSettingsResponse &) const = default;
};

} // namespace vesparo
