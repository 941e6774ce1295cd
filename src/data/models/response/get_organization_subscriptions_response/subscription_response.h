/*
 * Defines a plain subscription record in which any value may be absent. A new field has to be
 * added to the struct, describe, fromMap, toMap and toString together.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// An organization's subscription; the period dates stay ISO-8601 texts.
struct SubscriptionResponse {
    // The declaration order from here on is the order in which fromMap supplies its values.
    std::optional<QString> id{};
    std::optional<QString> billingCycle{};
    std::optional<QString> currentPeriodStart{};
    std::optional<QString> currentPeriodEnd{};
    std::optional<qint64> credits{};
    std::optional<double> price{};
    std::optional<QString> status{};
    std::optional<qint64> quantity{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &SubscriptionResponse::id);
        f.field(u"billing_cycle", &SubscriptionResponse::billingCycle);
        f.field(u"current_period_start", &SubscriptionResponse::currentPeriodStart);
        f.field(u"current_period_end", &SubscriptionResponse::currentPeriodEnd);
        f.field(u"credits", &SubscriptionResponse::credits);
        f.field(u"price", &SubscriptionResponse::price);
        f.field(u"status", &SubscriptionResponse::status);
        f.field(u"quantity", &SubscriptionResponse::quantity);
    }

    static SubscriptionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Dates compare as texts, so the same instant written with "Z" and with "+00:00" counts as
    // different.
    bool operator==(const SubscriptionResponse &) const = default;
};

} // namespace vesparo
