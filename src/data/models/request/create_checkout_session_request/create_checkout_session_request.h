#pragma once

#include "core/json.h"

namespace vesparo {

// Opens a checkout session; "promo_code" is always written, null without a code.
struct CreateCheckoutSessionRequest {
    qint64 quantity = 0;
    std::optional<QString> promoCode{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"quantity", &CreateCheckoutSessionRequest::quantity);
        f.secret(u"promo_code", &CreateCheckoutSessionRequest::promoCode);
    }

    static CreateCheckoutSessionRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateCheckoutSessionRequest &) const = default;
};

} // namespace vesparo
