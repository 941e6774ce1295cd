#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

struct PriceFixture;

// Subscriptions, credits and usage of the organizations. Buying goes through a checkout session whose
// hosted page completes the payment when it is visited.
class BillingStore final : public FeatureStore {
public:
    explicit BillingStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    // The organization, when the user is one of its members; 404 or 403 otherwise.
    OrganizationRecord &organization(const QString &userId, const QString &organizationId);
    void requireOwner(const QString &userId, const OrganizationRecord &organization) const; // 403 otherwise
    // Puts the organization on a plan of `quantity` seats; 400 for a quantity the price does not sell.
    void changePlan(OrganizationRecord &organization, const PriceFixture &price, qint64 quantity);

    CheckoutSession &startCheckout(const OrganizationRecord &organization, const PriceFixture &price,
                                   qint64 quantity);
    CheckoutSession &checkoutSession(const QString &sessionId); // 404 when unknown
    // Completes an open session: the organization is on the bought plan and gets its credits.
    void completeCheckout(CheckoutSession &session);

    // The organization of a case that is to pay `cost` credits; 402 without one or without enough credits.
    OrganizationRecord &organizationToCharge(const QString &organizationId, qint64 cost);
    void charge(OrganizationRecord &organization, UsageEntry entry);
    QList<const UsageEntry *> usage(const QString &organizationId, const QDateTime &start,
                                    const QDateTime &end) const;
};

// A quantity that the price sells: one, or more where the price allows it.
bool sellsQuantity(const PriceFixture &price, qint64 quantity);

} // namespace vesparo::local
