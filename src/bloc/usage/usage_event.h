#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

// Everything of one organization at once (credits, usage of the frame, subscription, prices).
struct ReloadAllUsageEvent {
    QString organizationId;
    QDateTime startDate;
    QDateTime endDate;
    bool operator==(const ReloadAllUsageEvent &) const = default;
};

// The usage of another frame; the earlier usage stays shown while it loads.
struct GetCreditUsageByTimeframeEvent {
    QString organizationId;
    QDateTime startDate;
    QDateTime endDate;
    bool operator==(const GetCreditUsageByTimeframeEvent &) const = default;
};

// A new subscription through the payment page; no quantity buys one unit.
struct CreateCheckoutSessionEvent {
    QString organizationId;
    QString priceId;
    std::optional<qint64> quantity;
    std::optional<QString> promoCode;
    bool operator==(const CreateCheckoutSessionEvent &) const = default;
};

// One poll of the checkout session that is waited for.
struct GetSessionStatusEvent {
    QString organizationId;
    QString sessionId;
    bool operator==(const GetSessionStatusEvent &) const = default;
};

// A change of the active subscription's plan; no quantity means one unit.
struct UpdateSubscriptionEvent {
    QString organizationId;
    QString priceId;
    QString subscriptionId;
    std::optional<qint64> quantity;
    bool operator==(const UpdateSubscriptionEvent &) const = default;
};

// Sign-out: forgets everything.
struct ClearAllUsageEvent {
    bool operator==(const ClearAllUsageEvent &) const = default;
};

using UsageEvent =
    std::variant<ReloadAllUsageEvent, GetCreditUsageByTimeframeEvent, CreateCheckoutSessionEvent,
                 GetSessionStatusEvent, UpdateSubscriptionEvent, ClearAllUsageEvent>;

} // namespace vesparo
