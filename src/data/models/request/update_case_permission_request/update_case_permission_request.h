/*
 * Wraps one nested AccessRequest as a request body, with a field list for generic visitors and
 * conversions to a map, bytes and text.
 */
#pragma once

#include "core/json.h"
#include "data/models/request/access_request/access_request.h"

namespace vesparo {

// New access levels for an existing grant.
struct UpdateCasePermissionRequest {
    AccessRequest access{};

    // The key listed here has to stay the same as the one fromMap() and toMap() spell out by hand.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"access", &UpdateCasePermissionRequest::access);
    }

    static UpdateCasePermissionRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateCasePermissionRequest &) const = default;
};

} // namespace vesparo
