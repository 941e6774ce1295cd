#pragma once

#include "core/json.h"
#include "domain/enums/billing_cycle.h"

namespace vesparo {

struct PriceResponse;

// One plan an organization can buy: `price` per unit in the currency's main unit, `credits` per unit
// and billing period.
struct Price {
    QString priceId;
    double price = 0.0;
    QString currency;
    qint64 credits = 0;
    bool allowMultipleQuantity = false;
    BillingCycle billingCycle = BillingCycle::unknown;

    static Price fromResponse(const PriceResponse &response);

    // "500 credits / month"; with `showPrice` "1000 credits (98.0 USD) / month" for two units. The amount
    // is rounded to cents first, so that 3 × 10.3 reads 30.9 rather than the product's binary tail.
    QString getPriceString(qint64 quantity = 1, bool showPrice = false) const;
    // price × quantity rounded to cents.
    double totalFor(qint64 quantity) const;

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const Price &) const = default;
};

// An amount in its shortest form that reads back as the same double, keeping one decimal place for a
// whole amount: 98.0, 29.99, 30.9.
QString shortestAmountText(double amount);
// An amount rounded to cents.
double roundToCents(double amount);
// An amount written with no decimals, rounded half away from zero: 98.0 → "98", 29.99 → "30".
QString wholeAmountText(double amount);

} // namespace vesparo
