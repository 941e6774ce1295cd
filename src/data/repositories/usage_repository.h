#pragma once

#include "domain/entities/price/price.h"
#include "domain/entities/subscription/subscription.h"
#include "domain/entities/usage/usage_entity.h"
#include "domain/enums/session_status.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace vesparo {

class AuthRepository;
class BillingApi;

// A new checkout session: its id and the address of its payment page; either may be missing.
struct CheckoutSessionLink {
    std::optional<QString> sessionId;
    std::optional<QString> checkoutUrl;
    bool operator==(const CheckoutSessionLink &) const = default;
};

// An organization's credits, usage, subscriptions, prices and checkout. Holds nothing of its own; the
// user id comes from the held session at each call, and with nobody signed in nothing is sent and the
// empty answer comes back. Failures of the service pass out unchanged.
class UsageRepository {
public:
    UsageRepository(std::shared_ptr<BillingApi> api, std::shared_ptr<AuthRepository> auth);
    virtual ~UsageRepository();

    virtual QCoro::Task<qint64> getOrganizationCredits(QString organizationId);
    // The service is asked up to the day after `endDate`, so the last day of the frame counts in full.
    virtual QCoro::Task<UsageEntity> getUsage(QString organizationId, QDateTime startDate, QDateTime endDate);
    virtual QCoro::Task<QList<Subscription>> getOrganizationSubscriptions(QString organizationId);
    virtual QCoro::Task<QList<Price>> getPrices(QString organizationId);
    virtual QCoro::Task<CheckoutSessionLink> createCheckoutSession(QString organizationId, QString priceId,
                                                                   qint64 quantity,
                                                                   std::optional<QString> promoCode);
    virtual QCoro::Task<SessionStatus> getCheckoutSessionStatus(QString organizationId, QString sessionId);
    virtual QCoro::Task<> updateSubscription(QString priceId, qint64 quantity, QString organizationId,
                                             QString subscriptionId);

private:
    std::optional<QString> userId() const;

    std::shared_ptr<BillingApi> m_api;
    std::shared_ptr<AuthRepository> m_auth;
};

} // namespace vesparo
