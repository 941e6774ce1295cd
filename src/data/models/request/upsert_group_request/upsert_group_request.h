#pragma once

#include "core/json.h"

namespace vesparo {

// Creates a group (`id` absent, sent as null) or renames one.
struct UpsertGroupRequest {
    std::optional<QString> id{};
    QString name{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UpsertGroupRequest::id);
        f.field(u"name", &UpsertGroupRequest::name);
    }

    static UpsertGroupRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertGroupRequest &) const = default;
};

} // namespace vesparo
