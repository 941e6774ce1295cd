/*
 * Holds one group's share entry as optional fields, so a value that is absent can be told from an
 * empty text, and ties each field to its JSON key.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/access_response/access_response.h"

namespace vesparo {

// A group to which a case (or all cases) is shared.
struct GroupPermissionResponse {
    std::optional<QString> id{};
    std::optional<QString> groupId{};
    std::optional<QString> name{};
    std::optional<AccessResponse> access{};

    // Works on member pointers, not on an instance, so a visitor with a matching field() can walk
    // the record's layout without having a record.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &GroupPermissionResponse::id);
        f.field(u"group_id", &GroupPermissionResponse::groupId);
        f.field(u"name", &GroupPermissionResponse::name);
        f.field(u"access", &GroupPermissionResponse::access);
    }

    static GroupPermissionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupPermissionResponse &) const = default;
};

} // namespace vesparo
