/*
 * Carries one decoded envelope as a plain value that can be compared, written back as JSON or
 * walked field by field.
 */
#pragma once

#include "core/json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesparo {

// The second interface's envelope: {ok, data, error}.
struct StandardResponse {
    // Not optional like its neighbours: a missing object and an empty one look the same here.
    QJsonObject data;
    std::optional<QString> error;
    std::optional<bool> ok;

    template <typename Fields> static void describe(Fields &f)
    {
        // The same keys appear in fromMap() and toMap(), so renaming one means changing all three.
        f.field(u"data", &StandardResponse::data);
        f.field(u"error", &StandardResponse::error);
        f.field(u"ok", &StandardResponse::ok);
    }

    static StandardResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const StandardResponse &) const = default;
};

} // namespace vesparo
