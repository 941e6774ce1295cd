/*
 * Holds a checkout session's state and marks which of its fields are secret.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// The state of a checkout session; `status` is a `SessionStatus` name.
struct GetCheckoutSessionResponse {
    std::optional<QString> sessionId{};
    std::optional<QString> status{};
    std::optional<QString> url{};

    // Session id and url go through secret() and status through field(), so a visitor must offer
    // both. Keep this split in step with the masked() calls in toString.
    template <typename Fields> static void describe(Fields &f)
    {
        f.secret(u"session_id", &GetCheckoutSessionResponse::sessionId);
        f.field(u"status", &GetCheckoutSessionResponse::status);
        f.secret(u"url", &GetCheckoutSessionResponse::url);
    }

    static GetCheckoutSessionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetCheckoutSessionResponse &) const = default;
};

} // namespace vesparo
