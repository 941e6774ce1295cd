#include "billing/billing_store.h"

#include "billing/billing_fixtures.h"
#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

bool sellsQuantity(const PriceFixture &price, qint64 quantity)
{
    return quantity >= 1 && (quantity == 1 || price.allowMultipleQuantity);
}

OrganizationRecord &BillingStore::organization(const QString &userId, const QString &organizationId)
{
    auto *o = service().teams().findOrganization(organizationId);
    if (!o)
        throw ServiceError(404, u"Organization not found"_s);
    if (!service().teams().membership(userId, TeamKind::Organization, o->id))
        throw ServiceError(403, u"Not a member of this organization"_s);
    return *o;
}

void BillingStore::requireOwner(const QString &userId, const OrganizationRecord &organization) const
{
    const auto *m = service().teams().membership(userId, TeamKind::Organization, organization.id);
    if (!m || m->role != u"owner")
        throw ServiceError(403, u"Only the owner may do this"_s);
}

void BillingStore::changePlan(OrganizationRecord &organization, const PriceFixture &price, qint64 quantity)
{
    if (!sellsQuantity(price, quantity))
        throw ServiceError(400, u"This quantity cannot be bought"_s);
    organization.priceId = price.id;
    organization.quantity = quantity;
    organization.monthlyCredits = price.credits * quantity;
}

CheckoutSession &BillingStore::startCheckout(const OrganizationRecord &organization,
                                             const PriceFixture &price, qint64 quantity)
{
    if (!sellsQuantity(price, quantity))
        throw ServiceError(400, u"This quantity cannot be bought"_s);
    data().checkoutSessions.append(
        {ServiceStore::newId(u"cs"_s), organization.id, price.id, quantity, u"open"_s});
    return data().checkoutSessions.last();
}

CheckoutSession &BillingStore::checkoutSession(const QString &sessionId)
{
    if (auto *session = findById(data().checkoutSessions, sessionId))
        return *session;
    throw ServiceError(404, u"Checkout session not found"_s);
}

void BillingStore::completeCheckout(CheckoutSession &session)
{
    if (session.status != u"open")
        return;
    session.status = u"complete"_s;
    const auto *price = findPrice(session.priceId);
    auto *organization = service().teams().findOrganization(session.organizationId);
    if (!price || !organization)
        return;
    organization->priceId = price->id;
    organization->quantity = session.quantity;
    organization->monthlyCredits = price->credits * session.quantity;
    organization->availableCredits += organization->monthlyCredits;
}

OrganizationRecord &BillingStore::organizationToCharge(const QString &organizationId, qint64 cost)
{
    auto *o = service().teams().findOrganization(organizationId);
    if (!o || o->availableCredits < cost)
        throw ServiceError(402, u"The case's organization has not enough credits"_s);
    return *o;
}

void BillingStore::charge(OrganizationRecord &organization, UsageEntry entry)
{
    organization.availableCredits -= entry.credits;
    data().usage.append(std::move(entry));
}

QList<const UsageEntry *> BillingStore::usage(const QString &organizationId, const QDateTime &start,
                                              const QDateTime &end) const
{
    QList<const UsageEntry *> out;
    for (const auto &e : data().usage) {
        if (e.organizationId == organizationId && e.date >= start && e.date < end)
            out.append(&e);
    }
    return out;
}

} // namespace vesparo::local
