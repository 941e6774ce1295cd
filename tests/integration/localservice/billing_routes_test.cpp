/*
 * Checks subscriptions, checkout, credits, usage and referral codes of the local service. The
 * endpoint table covers status and reply keys, and the BillingRoutesTest cases follow the money: a
 * checkout opens a session, paying it adds credits and a new subscription, and a report spends
 * credits that the usage route then lists. The amounts are compared with a balance read at the
 * start of the test, so the tests don't depend on the seeded number of credits. Routes under
 * __test change sessions and subscriptions directly, where no page or purchase would bring about
 * the state wanted.
 */
#include "rest_api_fixture.h"

#include "store/demo_referrer.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

// An empty key list means that just the status is of interest. The unknown session must answer 404
// with a detail text, and the usage row passes its period in the query string.
const EndpointRow kBillingEndpoints[] = {
    {"GET", "users/user-demo/organizations/org-demo/subscriptions", "", 200, {"subscriptions"}},
    {"POST",
     "users/user-demo/organizations/org-demo/subscriptions/sub-org-demo",
     R"({"price_id":"price-team-month","quantity":3})",
     200,
     {}},
    {"GET", "users/user-demo/organizations/org-demo/prices", "", 200, {"prices"}},
    {"POST",
     "users/user-demo/organizations/org-demo/prices/price-team-month/session",
     R"({"quantity":2,"promo_code":null})",
     200,
     {"checkout_url", "session_id"}},
    {"GET", "users/user-demo/organizations/org-demo/sessions/unknown", "", 404, {"detail"}},
    {"GET",
     "users/user-demo/organizations/org-demo/credits",
     "",
     200,
     {"available_credits", "monthly_credits"}},
    {"GET",
     "users/user-demo/organizations/org-demo/"
     "usage?start_date=2024-05-01T00:00:00.000Z&end_date=2024-06-01T00:00:00.000Z",
     "",
     200,
     {"total_credits_used", "user_credits_used", "start_date", "end_date", "history"}},
    {"GET", "users/user-demo/referral/codes", "", 200, {"codes"}},
    {"GET", "users/user-demo/referral/history", "", 200, {"history"}},
};

INSTANTIATE_TEST_SUITE_P(Billing, RestEndpoints, ::testing::ValuesIn(kBillingEndpoints));

} // namespace
} // namespace vesparo::test::local_rest

namespace vesparo::test::local_rest {
namespace {

// Has no leading slash, like the other relative paths given to get and send.
const QString kOrg = u"users/user-demo/organizations/org-demo"_s;

// The helpers ask the service anew on each call and keep nothing, so a value read after an action
// shows its effect. Their requests carry the default token, that of the demo account.
class BillingRoutesTest : public RestApiTest {
protected:
    // A reply without the key reads as 0, so a failed request looks like an empty balance and not
    // like an error.
    qint64 credits() { return get(kOrg + u"/credits"_s).json[u"available_credits"_s].toInteger(); }
    // Relies on the route listing the newest subscription first. With an empty list the index
    // yields an undefined value, and the result is an empty object.
    QJsonObject newestSubscription()
    {
        return get(kOrg + u"/subscriptions"_s).json[u"subscriptions"_s][0].toObject();
    }
    // Each call opens a new session for the monthly team price. The reply holds the link to the
    // payment page and the session id that status() needs.
    QJsonObject checkout(const QByteArray &body = R"({"quantity":2,"promo_code":null})")
    {
        return send("POST", kOrg + u"/prices/price-team-month/session"_s, body).json;
    }
    // The tests here meet "open", "complete" and "expired"; a reply without a status gives an
    // empty string.
    QString status(const QString &sessionId)
    {
        return get(kOrg + u"/sessions/"_s + sessionId).json[u"status"_s].toString();
    }
};

// The payment page is the service's own: a browser opens the link, and "Pay" completes the purchase.
TEST_F(BillingRoutesTest, CheckoutPagePaysForTheNewPlan)
{
    const qint64 before = credits();
    const auto session = checkout();
    // The link is a full address under the service's root, so it is passed to send as it is,
    // without kOrg in front.
    const QString link = session[u"checkout_url"_s].toString();
    ASSERT_TRUE(link.startsWith(service.rootUrl() + u"/checkout/"_s));
    // The token is empty because a browser opening the link would send none.
    const auto page = send("GET", link, {}, {});
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains(">Pay</button>"));
    EXPECT_TRUE(page.body.contains(">Cancel</button>"));
    // Viewing the page must not settle anything; the session stays open until Pay is pressed.
    EXPECT_EQ(status(session[u"session_id"_s].toString()), u"open"_s);

    const auto paid = send("POST", link + u"/pay"_s, {}, {});
    EXPECT_EQ(paid.status, 200);
    EXPECT_TRUE(paid.body.contains("Payment complete."));
    EXPECT_EQ(status(session[u"session_id"_s].toString()), u"complete"_s);
    // Credits are granted per seat: a quantity of 2 at 250 each adds 500 to the balance.
    EXPECT_EQ(credits(), before + 2 * 250);
    const auto subscription = newestSubscription();
    EXPECT_EQ(subscription[u"status"_s].toString(), u"active"_s);
    EXPECT_EQ(subscription[u"quantity"_s].toInteger(), 2);
    EXPECT_EQ(subscription[u"credits"_s].toInteger(), 250);
    // The plan bought replaces the earlier one, and a second press pays nothing more.
    const auto all = get(kOrg + u"/subscriptions"_s).json[u"subscriptions"_s].toArray();
    // One seeded subscription plus the one just bought. The newest comes first, so index 1 is the
    // earlier plan.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1][u"status"_s].toString(), u"canceled"_s);
    send("POST", link + u"/pay"_s, {}, {});
    EXPECT_EQ(credits(), before + 2 * 250);
}

// Ends sessions in each of the ways available and checks which of them add credits. The balance is
// compared with the same starting value throughout, so the order of the steps matters.
TEST_F(BillingRoutesTest, CancelAndTestControlsEndSessions)
{
    const qint64 before = credits();
    const auto cancelled = checkout();
    send("POST", cancelled[u"checkout_url"_s].toString() + u"/cancel"_s, {}, {});
    EXPECT_EQ(status(cancelled[u"session_id"_s].toString()), u"expired"_s);
    // Paying after a cancel must change nothing: an expired session cannot be completed.
    send("POST", cancelled[u"checkout_url"_s].toString() + u"/pay"_s, {}, {});
    EXPECT_EQ(status(cancelled[u"session_id"_s].toString()), u"expired"_s);

    const auto expired = checkout();
    EXPECT_EQ(send("POST", u"__test/checkout/"_s + expired[u"session_id"_s].toString() + u"/expire"_s, {}, {})
                  .status,
              200);
    EXPECT_EQ(status(expired[u"session_id"_s].toString()), u"expired"_s);
    // Neither the cancelled nor the expired session may have added credits.
    EXPECT_EQ(credits(), before);

    const auto completed = checkout(R"({"quantity":1,"promo_code":"FRIEND"})");
    send("POST", u"__test/checkout/"_s + completed[u"session_id"_s].toString() + u"/complete"_s, {}, {});
    EXPECT_EQ(status(completed[u"session_id"_s].toString()), u"complete"_s);
    // One seat gives 1 * 250, and the promo code leaves the number of credits as it is.
    EXPECT_EQ(credits(), before + 250);

    // Sets the status on the organization's subscription without any purchase, a state the
    // checkout alone would not produce.
    send("POST", u"__test/organizations/org-demo/subscription"_s, R"({"status":"past_due"})", {});
    EXPECT_EQ(newestSubscription()[u"status"_s].toString(), u"past_due"_s);
}

TEST_F(BillingRoutesTest, PlanChangesOnlyTheActiveSubscription)
{
    // The id is read once and reused, because a plan change keeps the subscription and its id.
    const QString id = newestSubscription()[u"id"_s].toString();
    const auto change = [&](const QString &subscriptionId, const QByteArray &body) {
        return send("POST", kOrg + u"/subscriptions/"_s + subscriptionId, body).status;
    };
    // The same price is accepted below with 3 seats, so it is the quantity of 100 that is refused
    // here. The starter price is already refused with 2.
    EXPECT_EQ(change(id, R"({"price_id":"price-team-year","quantity":100})"), 400);
    EXPECT_EQ(change(id, R"({"price_id":"price-starter-month","quantity":2})"), 400);
    EXPECT_EQ(change(id, R"({"price_id":"price-team-year","quantity":3})"), 200);
    EXPECT_EQ(newestSubscription()[u"billing_cycle"_s].toString(), u"year"_s);
    EXPECT_EQ(newestSubscription()[u"quantity"_s].toInteger(), 3);
    send("POST", u"__test/organizations/org-demo/subscription"_s, R"({"status":"canceled"})", {});
    // Once canceled, the subscription can no longer be changed, and the route answers as if the id
    // did not exist.
    EXPECT_EQ(change(id, R"({"price_id":"price-team-month","quantity":1})"), 404);
    // A member who does not own the organization buys nothing.
    EXPECT_EQ(send("POST", kOrg + u"/prices/price-team-month/session"_s, R"({"quantity":1})",
                   bearer(secondAccount().userId))
                  .status,
              403);
}

TEST_F(BillingRoutesTest, ReportsSpendCreditsAndShowInTheUsage)
{
    const qint64 before = credits();
    ASSERT_EQ(send("POST", u"users/user-demo/case/case-carter/report"_s, kNewReport).status, 200);
    // The cost is measured and not written down as a number, so the test holds when the price of a
    // report changes.
    const qint64 cost = before - credits();
    EXPECT_GT(cost, 0);
    // Taken in UTC, so the bounds are printed with a Z and mean the same instants in any time
    // zone. One day on either side surely takes in the report just made.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto usage = get(kOrg + u"/usage?start_date="_s + now.addDays(-1).toString(Qt::ISODateWithMs) +
                           u"&end_date="_s + now.addDays(1).toString(Qt::ISODateWithMs))
                           .json;
    const auto history = usage[u"history"_s].toArray();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0][u"report_name"_s].toString(), u"Chronology 2"_s);
    EXPECT_EQ(history[0][u"case"_s].toString(), u"John Carter"_s);
    EXPECT_EQ(usage[u"user_credits_used"_s].toInteger(), cost);

    // Renamed, the user still sees what they spent; the rows keep the name of the time.
    ASSERT_EQ(send("POST", u"users/user-demo/settings"_s, R"({"name":"Dana R. Whitfield-Ortega"})").status,
              200);
    const auto renamed = get(kOrg + u"/usage?start_date="_s + now.addDays(-1).toString(Qt::ISODateWithMs) +
                             u"&end_date="_s + now.addDays(1).toString(Qt::ISODateWithMs))
                             .json;
    EXPECT_EQ(renamed[u"user_credits_used"_s].toInteger(), cost);
    // Compared with the row fetched before the renaming, which proves that the history stores the
    // name and does not look it up.
    EXPECT_EQ(renamed[u"history"_s][0][u"user"_s].toString(), history[0][u"user"_s].toString());
    // Another member of the organization spent none of it.
    const auto other = get(kOrg + u"/usage?start_date="_s + now.addDays(-1).toString(Qt::ISODateWithMs) +
                               u"&end_date="_s + now.addDays(1).toString(Qt::ISODateWithMs),
                           bearer(secondAccount().userId))
                           .json;
    EXPECT_EQ(other[u"user_credits_used"_s].toInteger(), 0);
}

TEST_F(BillingRoutesTest, ReferralCodesAndHistoryFollowTheOrganizations)
{
    const auto codes = get(u"users/user-demo/referral/codes"_s).json[u"codes"_s].toArray();
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0][u"organization_id"_s].toString(), u"org-demo"_s);
    EXPECT_FALSE(codes[0][u"code"_s].toString().isEmpty());
    const auto second = get(u"users/user-second/referral/history"_s, bearer(secondAccount().userId));
    QStringList organizations;
    // An organization can have several history rows, so duplicates go before counting; two
    // distinct organizations must remain.
    for (const auto &row : second.json[u"history"_s].toArray())
        organizations << row[u"organization_id"_s].toString();
    organizations.removeDuplicates();
    EXPECT_EQ(organizations.size(), 2);
    // The third demo user has a code in each of its two organizations, the long name whole.
    const auto referrer =
        get(u"users/user-referrer/referral/codes"_s, bearer(local::referrerAccount().userId))
            .json[u"codes"_s]
            .toArray();
    ASSERT_EQ(referrer.size(), 2);
    QStringList names;
    for (const auto &code : referrer)
        names << code[u"organization_name"_s].toString();
    EXPECT_TRUE(names.contains(local::kLongOrganizationName)) << names.join(u", "_s).toStdString();
}

} // namespace
} // namespace vesparo::test::local_rest
