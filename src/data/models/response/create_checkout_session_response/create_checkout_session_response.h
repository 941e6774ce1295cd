#pragma once

#include "core/json.h"

namespace vesparo {

// The checkout session opened: the payment processor's page and the session's id, both hidden in the text
// form.
struct CreateCheckoutSessionResponse {
    std::optional<QString> checkoutUrl{};
    std::optional<QString> sessionId{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.secret(u"checkout_url", &CreateCheckoutSessionResponse::checkoutUrl);
        f.secret(u"session_id", &CreateCheckoutSessionResponse::sessionId);
    }

    static CreateCheckoutSessionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateCheckoutSessionResponse &) const = default;
};

} // namespace vesparo
