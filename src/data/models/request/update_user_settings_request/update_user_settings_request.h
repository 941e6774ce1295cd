/*
 * Defines the account settings body, its wire names for generic visitors and its conversions.
 * toJson() serializes toMap(), so a change to what is sent belongs there.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// The account write. The client never fills the referrer and the visitor fields: they go out as null.
struct UpdateUserSettingsRequest {
    QString ownerId{};
    QString name{};
    QString mobileNumber{};
    QString email{};
    // Optional, unlike the texts above, so an absent value stays distinct from an empty one in
    // these three.
    std::optional<QString> referrer{};
    std::optional<QString> websiteVisitorId{};
    std::optional<QString> websiteVisitorIp{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"owner_id", &UpdateUserSettingsRequest::ownerId);
        f.field(u"name", &UpdateUserSettingsRequest::name);
        f.field(u"mobile_number", &UpdateUserSettingsRequest::mobileNumber);
        // Listed with email() instead of field(), in step with the lowercasing in toMap().
        f.email(u"email", &UpdateUserSettingsRequest::email);
        f.field(u"referrer", &UpdateUserSettingsRequest::referrer);
        f.field(u"website_visitor_id", &UpdateUserSettingsRequest::websiteVisitorId);
        f.field(u"website_visitor_ip", &UpdateUserSettingsRequest::websiteVisitorIp);
    }

    static UpdateUserSettingsRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateUserSettingsRequest &) const = default;
};

} // namespace vesparo
