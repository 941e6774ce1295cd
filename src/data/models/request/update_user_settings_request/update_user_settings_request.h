#pragma once

#include "core/json.h"

namespace vesparo {

// The account write. The client never fills the referrer and the visitor fields: they go out as null.
struct UpdateUserSettingsRequest {
    QString ownerId{};
    QString name{};
    QString mobileNumber{};
    QString email{};
    std::optional<QString> referrer{};
    std::optional<QString> websiteVisitorId{};
    std::optional<QString> websiteVisitorIp{};

    static UpdateUserSettingsRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateUserSettingsRequest &) const = default;
};

} // namespace vesparo
