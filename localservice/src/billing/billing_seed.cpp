/*
 * Fills the billing data of the local service from seed JSON, one object per call. Usage entries
 * and referrals are appended with seed.now() as the fallback date. An account is stored under its
 * id, together with the subscription built from its price and, if given, its referral code.
 */
#include "billing/billing_fixtures.h"
#include "store/seed_reader.h"
#include "store/service_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readUsageSeed(SeedReader &seed, const QJsonObject &o)
{
    seed.data().usage.append({seed.text(o, u"organization_id"_s), seed.dateOr(o, u"date"_s, seed.now()),
                              seed.text(o, u"user"_s), seed.text(o, u"case"_s),
                              seed.text(o, u"report_type"_s), seed.text(o, u"report_name"_s),
                              o.value(u"credits"_s).toInteger(), seed.text(o, u"user_id"_s)});
}

void readBillingAccountSeed(SeedReader &seed, const QJsonObject &o)
{
    const QString id = seed.text(o, u"id"_s);
    if (id.isEmpty())
        return;
    BillingAccount account{
        id, o.value(u"available_credits"_s).toInteger(100), o.value(u"monthly_credits"_s).toInteger(100), {}};
    // Without a "price_id" an organization is on the starter plan; an empty one means the free plan.
    const QString priceId =
        o.contains(u"price_id"_s) ? seed.text(o, u"price_id"_s) : u"price-starter-month"_s;
    // A price id that findPrice does not know leaves the account without a subscription; the
    // account itself is still stored.
    if (const auto *price = findPrice(priceId)) {
        // The period starts at midnight UTC on the first of the seed's month: a seed read on 17
        // May gives 1 May to 1 June, or to 1 May of the next year for a yearly price.
        const QDateTime start(QDate(seed.now().date().year(), seed.now().date().month(), 1), QTime(),
                              Qt::UTC);
        account.subscriptions.append(
            {u"sub-"_s + id, price->id, o.value(u"quantity"_s).toInteger(1),
             o.value(u"subscription_status"_s).toString(u"active"_s), start,
             price->billingCycle == u"year" ? start.addYears(1) : start.addMonths(1)});
    }
    seed.data().billingAccounts.emplace(id, std::move(account));
    if (o.contains(u"referral_code"_s))
        seed.data().referralCodes.insert(id, seed.text(o, u"referral_code"_s));
}

void readReferralSeed(SeedReader &seed, const QJsonObject &o)
{
    seed.data().referrals.append({seed.text(o, u"organization_id"_s), seed.text(o, u"invitee_name"_s),
                                  seed.dateOr(o, u"date_referred"_s, seed.now()), seed.text(o, u"status"_s),
                                  seed.text(o, u"note"_s)});
}

} // namespace vesparo::local
