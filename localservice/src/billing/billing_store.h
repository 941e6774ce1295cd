#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

struct PriceFixture;

// Credits, subscriptions, checkout, usage and referrals of the organizations, kept by organization id.
// An organization that billing has not seen yet starts on the free plan with `kFreeCredits`.
class BillingStore final : public FeatureStore {
public:
    explicit BillingStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    static constexpr qint64 kFreeCredits = 100;

    // The organization, when the user is one of its members; 404 or 403 otherwise.
    const OrganizationRecord &organization(const QString &userId, const QString &organizationId);
    void requireOwner(const QString &userId, const OrganizationRecord &organization) const; // 403 otherwise

    BillingAccount &account(const QString &organizationId);
    // The newest subscription, or none.
    const SubscriptionRecord *currentSubscription(const QString &organizationId) const;
    // Sets the newest subscription's status ("active", "past_due", "canceled"); 404 without one.
    void setSubscriptionStatus(const QString &organizationId, const QString &status);
    // Puts the active subscription on another plan of `quantity` units; 400 for a quantity the price does
    // not sell, 404 for a subscription that is not the organization's active one.
    void changePlan(const QString &organizationId, const QString &subscriptionId, const PriceFixture &price,
                    qint64 quantity);

    CheckoutSession &startCheckout(const QString &organizationId, const PriceFixture &price, qint64 quantity,
                                   const QString &promoCode);
    CheckoutSession &checkoutSession(const QString &sessionId); // 404 when unknown
    // Pays an open session: the organization gets a new active subscription and its credits. A session
    // that is no longer open stays as it is.
    void completeCheckout(CheckoutSession &session);
    // An open session that was abandoned; it can no longer be paid.
    void expireCheckout(CheckoutSession &session);

    // The account of a case's organization that is to pay `cost` credits; 402 without an organization or
    // without enough credits.
    BillingAccount &organizationToCharge(const QString &organizationId, qint64 cost);
    void charge(BillingAccount &account, UsageEntry entry);
    QList<const UsageEntry *> usage(const QString &organizationId, const QDateTime &start,
                                    const QDateTime &end) const;

    // The organization's code, made on first use.
    QString referralCode(const QString &organizationId);
    QList<const ReferralRecord *> referrals(const QString &organizationId) const;
};

// A quantity that the price sells: one, or up to 99 where the price allows several.
bool sellsQuantity(const PriceFixture &price, qint64 quantity);

} // namespace vesparo::local
