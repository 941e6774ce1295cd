/*
 * Carries the offered prices as one optional list with its conversions.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_prices_response/price_response.h"

namespace vesparo {

// The plans offered to an organization.
struct GetPricesResponse {
    // An unset list differs from a set but empty one, also in operator==.
    std::optional<QList<PriceResponse>> prices{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"prices", &GetPricesResponse::prices);
    }

    static GetPricesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    // Serializes what toMap returns, so keys are decided there.
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetPricesResponse &) const = default;
};

} // namespace vesparo
