#pragma once

#include "core/json.h"

namespace vesparo {

// An organization's subscription; the period dates stay ISO-8601 texts.
struct SubscriptionResponse {
    std::optional<QString> id{};
    std::optional<QString> billingCycle{};
    std::optional<QString> currentPeriodStart{};
    std::optional<QString> currentPeriodEnd{};
    std::optional<qint64> credits{};
    std::optional<double> price{};
    std::optional<QString> status{};
    std::optional<qint64> quantity{};

    static SubscriptionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const SubscriptionResponse &) const = default;
};

} // namespace vesparo
