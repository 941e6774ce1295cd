#pragma once

#include "core/json.h"
#include "domain/enums/billing_cycle.h"

#include <QDateTime>

namespace vesparo {

struct SubscriptionResponse;

// An organization's subscription; `status` is the payment processor's word ("active", "past_due", ...).
struct Subscription {
    QString id;
    BillingCycle billingCycle = BillingCycle::unknown;
    QDateTime currentPeriodStart = QDateTime::fromSecsSinceEpoch(0);
    QDateTime currentPeriodEnd = QDateTime::fromSecsSinceEpoch(0);
    qint64 credits = 0;
    double price = 0.0;
    QString status;
    qint64 quantity = 0;

    // Missing dates are the epoch; a date that is not ISO-8601 fails the conversion.
    static Subscription fromResponse(const SubscriptionResponse &response);
    // "1000 credits / year": the credits per period, not multiplied by the quantity.
    QString getSubscriptionPlanString() const;

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Dates count by instant and by kind (UTC or local).
    bool operator==(const Subscription &other) const;
};

// Equal instants of the same kind, UTC or local.
bool sameDateTime(const QDateTime &a, const QDateTime &b);
// An optional ISO-8601 text as a date: the epoch (local) when absent; a malformed text throws.
QDateTime dateOrEpoch(const std::optional<QString> &text, const char *key);

} // namespace vesparo
