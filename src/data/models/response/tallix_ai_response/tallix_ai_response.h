/*
 * Holds one frame as a comparable value. Each part is optional, so a frame that lacks some of them
 * can still be represented.
 */
#pragma once

#include "core/json.h"
#include "data/models/payload/tallix_response_payload/tallix_response_payload.h"

#include <QString>

#include <optional>

namespace vesparo {

// One incoming chat socket frame.
struct TallixAiResponse {
    std::optional<TallixResponsePayload> payload;
    std::optional<QString> timestamp;
    // Three states: absent, false and true. Test for presence before reading the value, since
    // absent is not the same as false.
    std::optional<bool> isFinal;
    std::optional<QString> status;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"payload", &TallixAiResponse::payload);
        f.field(u"timestamp", &TallixAiResponse::timestamp);
        // The wire spelling, as in fromMap() and toMap().
        f.field(u"is_final", &TallixAiResponse::isFinal);
        f.field(u"status", &TallixAiResponse::status);
    }

    static TallixAiResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const TallixAiResponse &) const = default;
};

} // namespace vesparo
