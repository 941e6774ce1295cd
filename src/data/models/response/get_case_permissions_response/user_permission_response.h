/*
 * Holds one user's share entry, with optional fields for the person and a nested access record,
 * and gives the mapping between fields and JSON keys.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/access_response/access_response.h"

namespace vesparo {

// A person to whom a case is shared.
struct UserPermissionResponse {
    std::optional<QString> id{};
    std::optional<QString> userId{};
    std::optional<QString> name{};
    std::optional<QString> email{};
    std::optional<QString> status{};
    // Must stay last unless fromMap changes too, because fromMap fills the fields by position.
    std::optional<AccessResponse> access{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UserPermissionResponse::id);
        f.field(u"user_id", &UserPermissionResponse::userId);
        f.field(u"name", &UserPermissionResponse::name);
        f.field(u"email", &UserPermissionResponse::email);
        f.field(u"status", &UserPermissionResponse::status);
        f.field(u"access", &UserPermissionResponse::access);
    }

    static UserPermissionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    // Serializes the result of toMap, so a key changed there changes the JSON text as well.
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserPermissionResponse &) const = default;
};

} // namespace vesparo
