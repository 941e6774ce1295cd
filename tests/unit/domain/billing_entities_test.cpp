/*
 * Checks the path from billing JSON to wire record to entity, and the texts built from the result.
 * Wrong JSON types and malformed dates throw, while missing fields and unknown enum names take
 * defaults. The price tests build prices both from JSON and by setting fields directly, because
 * the money texts depend on just the price, quantity, currency, credits and cycle. Dates are
 * compared by their time kind as well as by their instant.
 */
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"
#include "data/models/response/get_organization_subscriptions_response/get_organization_subscriptions_response.h"
#include "data/models/response/get_prices_response/get_prices_response.h"
#include "domain/entities/price/price.h"
#include "domain/entities/subscription/subscription.h"
#include "domain/entities/usage/usage_entity.h"
#include "domain/enums/session_status.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

QJsonObject obj(const QByteArray &text) { return QJsonDocument::fromJson(text).object(); }

// Runs both conversion steps, so a failure in either one surfaces in the calling test.
Price priceOf(const QByteArray &json) { return Price::fromResponse(PriceResponse::fromMap(obj(json))); }

TEST(BillingEntities, PriceDefaultsAndTexts)
{
    const Price bare = priceOf(R"({"price_id":"p","price":10,"credits":100})");
    EXPECT_EQ(bare.price, 10.0);
    EXPECT_EQ(bare.currency, QString());
    EXPECT_FALSE(bare.allowMultipleQuantity);
    EXPECT_EQ(bare.billingCycle, BillingCycle::unknown);
    EXPECT_EQ(bare.getPriceString(), u"100 credits / unknown"_s);
    // With no currency the space before it stays, which is why the amount reads "(10.0 )".
    EXPECT_EQ(bare.getPriceString(1, true), u"100 credits (10.0 ) / unknown"_s);

    // Cycle names are matched with their case, so "Month" is unknown while "year" below is
    // recognised.
    EXPECT_EQ(priceOf(R"({"billing_cycle":"Month"})").billingCycle, BillingCycle::unknown);
    EXPECT_EQ(priceOf(R"({"billing_cycle":"year"})").billingCycle, BillingCycle::year);
    // The fraction is cut off, not rounded: 12.9 gives 12, not 13.
    EXPECT_EQ(priceOf(R"({"credits":12.9})").credits, 12);
    EXPECT_EQ(toString(BillingCycle::month), u"BillingCycle.month"_s);
}

TEST(BillingEntities, PriceAsTextFailsTheWholeList)
{
    // The first price is valid, but the text "10.0" in the second one fails the list, so no
    // partial result comes back.
    EXPECT_ANY_THROW(GetPricesResponse::fromMap(obj(R"({"prices":[{"price_id":"a","price":1},)"
                                                    R"({"price_id":"b","price":"10.0"}]})")));
}

// The amount is rounded to cents before it is written: the product of binary doubles would otherwise
// show its tail ("30.900000000000002 EUR").
TEST(BillingEntities, AmountsReadAsMoney)
{
    struct Case {
        double price;
        qint64 quantity;
        QString currency;
        QString line;  // with the amount
        QString value; // the purchase's value
    };
    // Credits are 100 times the quantity. For 10.3 times 3 the line shows 30.9 and the whole
    // amount rounds up to 31; 0.1 times 3 shows 0.3 and rounds down to 0. A round sum keeps one
    // decimal in the line, as in 98.0, but has none as a whole amount.
    const Case cases[] = {
        {10.3, 3, u"eur"_s, u"300 credits (30.9 EUR) / month"_s, u"31"_s},
        {49.0, 2, u"usd"_s, u"200 credits (98.0 USD) / month"_s, u"98"_s},
        {29.99, 1, u"usd"_s, u"100 credits (29.99 USD) / month"_s, u"30"_s},
        {0.1, 3, u"usd"_s, u"300 credits (0.3 USD) / month"_s, u"0"_s},
    };
    for (const auto &c : cases) {
        Price p;
        p.price = c.price;
        p.currency = c.currency;
        p.credits = 100;
        p.billingCycle = BillingCycle::month;
        EXPECT_EQ(p.getPriceString(c.quantity, true), c.line);
        // The text without an amount is derived from the full line: cutting "300 credits (30.9
        // EUR) / month" at " (" leaves "300 credits", and the cycle is added back.
        EXPECT_EQ(p.getPriceString(c.quantity), c.line.section(u" ("_s, 0, 0) + u" / month"_s);
        EXPECT_EQ(wholeAmountText(p.totalFor(c.quantity)), c.value);
    }
}

TEST(BillingEntities, SubscriptionDatesAndPlanText)
{
    const auto list = GetOrganizationSubscriptionsResponse::fromMap(
        obj(R"({"subscriptions":[{"id":"s","billing_cycle":"year","credits":1000,"quantity":3,)"
            R"("current_period_start":"2024-05-01T00:00:00Z"}]})"));
    const auto s = Subscription::fromResponse(list.subscriptions->at(0));
    // The plan text gives the credits of a single unit: a quantity of 3 does not turn 1000 into
    // 3000.
    EXPECT_EQ(s.getSubscriptionPlanString(), u"1000 credits / year"_s);
    EXPECT_NE(s.currentPeriodStart.timeSpec(), Qt::LocalTime); // a zone suffix gives a UTC time
    // A missing date becomes the epoch in local time, whereas the parsed start date above is not
    // of the local kind.
    EXPECT_EQ(s.currentPeriodEnd, QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(s.currentPeriodEnd.timeSpec(), Qt::LocalTime);
    // Equal instants of another kind are another date.
    Subscription other = s;
    // QDateTime's own comparison looks at the instant alone and would call these two equal, so the
    // entity has to compare the time kind too.
    other.currentPeriodStart = s.currentPeriodStart.toLocalTime();
    EXPECT_NE(s, other);
    EXPECT_ANY_THROW(Subscription::fromResponse(
        SubscriptionResponse::fromMap(obj(R"({"current_period_end":"not a date"})"))));
}

TEST(BillingEntities, UsageAndSessionStatus)
{
    const auto empty = UsageEntity::fromResponse(GetCreditUsageByTimeframeResponse::fromMap(obj("{}")));
    EXPECT_TRUE(empty.history.isEmpty());
    EXPECT_EQ(empty, UsageEntity::empty());
    const auto usage = UsageEntity::fromResponse(GetCreditUsageByTimeframeResponse::fromMap(
        obj(R"({"total_credits_used":30,"history":[{"user":"Jane","credits":10}]})")));
    ASSERT_EQ(usage.history.size(), 1);
    // A history entry without a date is kept and dated at the epoch.
    EXPECT_EQ(usage.history[0].date, QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(usage.totalCreditsUsed, 30);

    // Feeds the record's optional status straight to the enum conversion, so a missing status and
    // an unlisted one can be compared.
    const auto status = [](const QByteArray &json) {
        return sessionStatusFromWire(GetCheckoutSessionResponse::fromMap(obj(json)).status);
    };
    EXPECT_EQ(status(R"({"status":"complete"})"), SessionStatus::complete);
    EXPECT_EQ(status(R"({"status":"paid"})"), SessionStatus::unknown);
    EXPECT_EQ(status("{}"), SessionStatus::unknown);
}

} // namespace
} // namespace vesparo
