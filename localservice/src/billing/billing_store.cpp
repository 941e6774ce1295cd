/*
 * Keeps the organizations' credits, plans, checkouts, usage and referrals in the service's shared
 * data. A purchase runs from startCheckout to completeCheckout, which cancels the running
 * subscription, appends a new one and adds its credits to the balance. Subscriptions are kept
 * oldest first, so the last entry is the current one. Spending takes two calls:
 * organizationToCharge checks the balance, then charge lowers it and logs the usage. Refusals are
 * thrown as ServiceError with an HTTP status.
 */
#include "billing/billing_store.h"

#include "billing/billing_fixtures.h"
#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

bool sellsQuantity(const PriceFixture &price, qint64 quantity)
{
    // One unit passes for each price, 2 to 99 only with allowMultipleQuantity; 0 and 100 are
    // refused in either case.
    return quantity >= 1 && quantity <= 99 && (quantity == 1 || price.allowMultipleQuantity);
}

namespace {

SubscriptionRecord newSubscription(const PriceFixture &price, qint64 quantity)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    return {ServiceStore::newId(u"sub"_s),
            price.id,
            quantity,
            u"active"_s,
            start,
            price.billingCycle == u"year" ? start.addYears(1) : start.addMonths(1)};
}

} // namespace

const OrganizationRecord &BillingStore::organization(const QString &userId, const QString &organizationId)
{
    const auto *o = service().teams().findOrganization(organizationId);
    if (!o)
        throw ServiceError(404, u"Organization not found"_s);
    // Membership is looked up only after the organization is known to exist, so an unknown id
    // gives 404 and an outsider gets 403.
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

BillingAccount &BillingStore::account(const QString &organizationId)
{
    auto &accounts = data().billingAccounts;
    // Looking up an account creates it when it is absent, so callers that must not create one for
    // an unknown organization have to check the organization first, as organizationToCharge does.
    auto it = accounts.find(organizationId);
    if (it == accounts.end())
        it = accounts.insert(organizationId, {organizationId, kFreeCredits, 0, {}});
    return *it;
}

const SubscriptionRecord *BillingStore::currentSubscription(const QString &organizationId) const
{
    const auto it = data().billingAccounts.constFind(organizationId);
    if (it == data().billingAccounts.cend() || it->subscriptions.isEmpty())
        return nullptr;
    return &it->subscriptions.last();
}

void BillingStore::setSubscriptionStatus(const QString &organizationId, const QString &status)
{
    auto &a = account(organizationId);
    if (a.subscriptions.isEmpty())
        throw ServiceError(404, u"Subscription not found"_s);
    a.subscriptions.last().status = status;
}

void BillingStore::changePlan(const QString &organizationId, const QString &subscriptionId,
                              const PriceFixture &price, qint64 quantity)
{
    if (!sellsQuantity(price, quantity))
        throw ServiceError(400, u"This quantity cannot be bought"_s);
    auto &a = account(organizationId);
    // Only the last subscription can be changed, and only while it is active; an older id or a
    // past_due plan gives 404.
    if (a.subscriptions.isEmpty() || a.subscriptions.last().id != subscriptionId ||
        a.subscriptions.last().status != u"active")
        throw ServiceError(404, u"Subscription not found"_s);
    auto &s = a.subscriptions.last();
    s.priceId = price.id;
    s.quantity = quantity;
    // Only the monthly allowance follows the new plan: 500 credits at quantity 3 make it 1500,
    // while availableCredits stays as it was.
    a.monthlyCredits = price.credits * quantity;
}

CheckoutSession &BillingStore::startCheckout(const QString &organizationId, const PriceFixture &price,
                                             qint64 quantity, const QString &promoCode)
{
    if (!sellsQuantity(price, quantity))
        throw ServiceError(400, u"This quantity cannot be bought"_s);
    data().checkoutSessions.append(
        {ServiceStore::newId(u"cs"_s), organizationId, price.id, quantity, u"open"_s, promoCode});
    // The reference points into the session list, so it must not be kept across another append to
    // that list.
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
    // Together with the status set below, this makes a repeated call harmless to the balance: the
    // second one finds "complete" and adds no credits.
    if (session.status != u"open")
        return;
    // The price is resolved before anything is changed, so a session whose price is unknown stays
    // open and the account is untouched.
    const auto *price = findPrice(session.priceId);
    if (!price)
        return;
    session.status = u"complete"_s;
    auto &a = account(session.organizationId);
    // A purchase replaces whatever subscription the organization had.
    for (auto &s : a.subscriptions) {
        if (s.status == u"active" || s.status == u"past_due")
            s.status = u"canceled"_s;
    }
    a.subscriptions.append(newSubscription(*price, session.quantity));
    a.monthlyCredits = price->credits * session.quantity;
    // Credits are added to what is left, not reset: 40 remaining plus a plan of 500 at quantity 2
    // gives 1040.
    a.availableCredits += a.monthlyCredits;
}

void BillingStore::expireCheckout(CheckoutSession &session)
{
    if (session.status == u"open")
        session.status = u"expired"_s;
}

BillingAccount &BillingStore::organizationToCharge(const QString &organizationId, qint64 cost)
{
    // The organization is checked before account() is called, because account() would otherwise
    // create an entry with free credits for an unknown id.
    if (organizationId.isEmpty() || !service().teams().findOrganization(organizationId))
        throw ServiceError(402, u"The case's organization has not enough credits"_s);
    auto &a = account(organizationId);
    // A balance equal to the cost is enough: 100 credits pay a cost of 100 and leave 0.
    if (a.availableCredits < cost)
        throw ServiceError(402, u"The case's organization has not enough credits"_s);
    return a;
}

void BillingStore::charge(BillingAccount &account, UsageEntry entry)
{
    // The balance is not checked here, so the account should come from organizationToCharge with
    // the same cost. The credits are read before the entry is moved into the usage list.
    account.availableCredits -= entry.credits;
    data().usage.append(std::move(entry));
}

QList<const UsageEntry *> BillingStore::usage(const QString &organizationId, const QDateTime &start,
                                              const QDateTime &end) const
{
    QList<const UsageEntry *> out;
    for (const auto &e : data().usage) {
        // The range includes start and excludes end, so adjoining periods never count an entry
        // twice. The result points into the stored list and holds only until that list changes.
        if (e.organizationId == organizationId && e.date >= start && e.date < end)
            out.append(&e);
    }
    return out;
}

QString BillingStore::referralCode(const QString &organizationId)
{
    auto &codes = data().referralCodes;
    auto it = codes.find(organizationId);
    if (it == codes.end())
        it = codes.insert(organizationId, u"REF-"_s + organizationId.right(6).toUpper());
    return *it;
}

QList<const ReferralRecord *> BillingStore::referrals(const QString &organizationId) const
{
    QList<const ReferralRecord *> out;
    for (const auto &r : data().referrals) {
        if (r.organizationId == organizationId)
            out.append(&r);
    }
    return out;
}

} // namespace vesparo::local
