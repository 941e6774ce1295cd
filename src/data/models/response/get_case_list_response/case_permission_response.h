/*
 * Pairs the grant's id and type with an optional access record, and lists their keys for a
 * visitor.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/access_response/access_response.h"

namespace vesparo {

// The signed-in user's own grant on a listed case.
struct CasePermissionResponse {
    std::optional<QString> id{};
    // Kept as the text received, with no check against known values, so code that branches on it
    // needs a case for unknown ones.
    std::optional<QString> type{};
    std::optional<AccessResponse> access{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &CasePermissionResponse::id);
        f.field(u"type", &CasePermissionResponse::type);
        f.field(u"access", &CasePermissionResponse::access);
    }

    static CasePermissionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CasePermissionResponse &) const = default;
};

} // namespace vesparo
