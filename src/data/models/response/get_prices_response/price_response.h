#pragma once

#include "core/json.h"

namespace vesparo {

// One plan an organization can buy.
struct PriceResponse {
    std::optional<QString> priceId{};
    std::optional<double> price{};
    std::optional<QString> currency{};
    std::optional<qint64> credits{};
    std::optional<bool> allowMultipleQuantity{};
    std::optional<QString> billingCycle{};

    static PriceResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const PriceResponse &) const = default;
};

} // namespace vesparo
