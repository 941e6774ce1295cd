/*
 * Describes the account record as twelve optional texts and offers the conversions for it. The
 * declaration order is part of the contract, since `fromMap` fills the fields by position.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// The account record on the wire; the dates stay the ISO-8601 texts received.
struct UserSettingsResponse {
    // Insert, remove or move a field here only together with its line in `fromMap`.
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
    // Since the dates are compared as texts, two spellings of the same moment, such as one ending
    // in `Z` and one in `+00:00`, make two records unequal.
    std::optional<QString> dateCreated{};
    std::optional<QString> dateUpdated{};

    // The keys repeat those of `fromMap` and `toMap`, so renaming a wire key means changing it in
    // all three places.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UserSettingsResponse::id);
        f.field(u"name", &UserSettingsResponse::name);
        f.field(u"mobile_number", &UserSettingsResponse::mobileNumber);
        f.field(u"email", &UserSettingsResponse::email);
        f.field(u"owner_id", &UserSettingsResponse::ownerId);
        f.field(u"plan", &UserSettingsResponse::plan);
        f.field(u"referrer", &UserSettingsResponse::referrer);
        f.field(u"website_visitor_id", &UserSettingsResponse::websiteVisitorId);
        f.field(u"website_visitor_ip", &UserSettingsResponse::websiteVisitorIp);
        f.field(u"status", &UserSettingsResponse::status);
        f.field(u"date_created", &UserSettingsResponse::dateCreated);
        f.field(u"date_updated", &UserSettingsResponse::dateUpdated);
    }

    static UserSettingsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserSettingsResponse &) const = default;
};

} // namespace vesparo
