/*
 * Holds a reply text and an error text side by side, each of which may be absent.
 */
#pragma once

#include "core/json.h"

#include <optional>

namespace vesparo {

// The {message, error} reply of the e-mail verification calls.
struct GeneralResponse {
    // Nothing here excludes having both or neither, so callers have to check each one before use.
    std::optional<QString> message;
    std::optional<QString> error;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"message", &GeneralResponse::message);
        f.field(u"error", &GeneralResponse::error);
    }

    static GeneralResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GeneralResponse &) const = default;
};

} // namespace vesparo
