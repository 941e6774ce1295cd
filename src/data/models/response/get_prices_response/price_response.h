/*
 * Defines a price record whose values may each be missing, so callers have to check before use.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One plan an organization can buy.
struct PriceResponse {
    std::optional<QString> priceId{};
    std::optional<double> price{};
    std::optional<QString> currency{};
    std::optional<qint64> credits{};
    // Has three states: true, false and unset. Testing the optional itself only tells whether a
    // value is present; an optional holding false still tests as true.
    std::optional<bool> allowMultipleQuantity{};
    std::optional<QString> billingCycle{};

    // Works with any visitor that offers a matching field() call.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"price_id", &PriceResponse::priceId);
        f.field(u"price", &PriceResponse::price);
        f.field(u"currency", &PriceResponse::currency);
        f.field(u"credits", &PriceResponse::credits);
        f.field(u"allow_multiple_quantity", &PriceResponse::allowMultipleQuantity);
        f.field(u"billing_cycle", &PriceResponse::billingCycle);
    }

    static PriceResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const PriceResponse &) const = default;
};

} // namespace vesparo
