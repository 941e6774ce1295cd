#pragma once

#include "domain/entities/price/price.h"
#include "domain/entities/subscription/subscription.h"
#include "domain/entities/usage/usage_entity.h"
#include "domain/enums/session_status.h"

#include <QHash>
#include <QList>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace vesparo {

using CreditsMap = QHash<QString, qint64>;
using SubscriptionsMap = QHash<QString, Subscription>;
using PricesMap = QHash<QString, QList<Price>>;

// Nothing loaded yet, or signed out.
struct UsageInitial {
    bool operator==(const UsageInitial &) const = default;
};

// What the holder keeps, by organization id. The three maps are the holder's own, shared with every
// loaded state until sign-out: they count by identity, never by content, so an older state reads the
// newest contents. `checkoutLink` and `subscriptionUpdated` are true only in the one state that reports
// them.
struct UsageLoadedState {
    std::shared_ptr<const CreditsMap> credits;
    UsageEntity usage;
    QDateTime startDate;
    QDateTime endDate;
    std::shared_ptr<const SubscriptionsMap> subscriptions;
    std::shared_ptr<const PricesMap> prices;
    std::optional<QString> checkoutLink;
    std::optional<QString> sessionId;
    SessionStatus sessionStatus = SessionStatus::unknown;
    bool subscriptionUpdated = false;
    bool loading = false;

    const Subscription *subscriptionOf(const QString &organizationId) const
    {
        if (!subscriptions)
            return nullptr;
        const auto it = subscriptions->constFind(organizationId);
        return it == subscriptions->cend() ? nullptr : &*it;
    }
    std::optional<qint64> creditsOf(const QString &organizationId) const
    {
        if (!credits)
            return std::nullopt;
        const auto it = credits->constFind(organizationId);
        return it == credits->cend() ? std::nullopt : std::optional(*it);
    }
    QList<Price> pricesOf(const QString &organizationId) const
    {
        return prices ? prices->value(organizationId) : QList<Price>{};
    }
    bool operator==(const UsageLoadedState &) const = default;
};

// A handler failed; a loaded state from what is held follows at once.
struct UsageErrorState {
    std::exception_ptr error;
    bool operator==(const UsageErrorState &) const = default;
};

using UsageState = std::variant<UsageInitial, UsageLoadedState, UsageErrorState>;

} // namespace vesparo
