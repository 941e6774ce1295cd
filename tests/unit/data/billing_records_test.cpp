/*
 * Pins how the billing records are read from and written to JSON: prices, subscriptions, credits,
 * checkout sessions and referrals. Full examples run through the round trip helper, then smaller
 * tests single out the rules for numbers, missing keys, wrong types and masked text. Most lists
 * are optional and tell absent from empty, but the credit usage history is a plain list that is
 * empty when its key is missing.
 */
#include "data/models/request/create_checkout_session_request/create_checkout_session_request.h"
#include "data/models/request/update_subscription_request/update_subscription_request.h"
#include "data/models/response/create_checkout_session_response/create_checkout_session_response.h"
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"
#include "data/models/response/get_credits_response/get_credits_response.h"
#include "data/models/response/get_organization_subscriptions_response/get_organization_subscriptions_response.h"
#include "data/models/response/get_prices_response/get_prices_response.h"
#include "data/models/response/get_referral_codes_response/get_referral_codes_response.h"
#include "data/models/response/get_referral_history_response/get_referral_history_response.h"

#include "record_test_support.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

TEST(BillingRecords, FullRepliesRoundTripInWireOrder)
{
    using test::rewrite;
    // A price appears as 49.5 and as 490, so an amount keeps its fraction while a whole one is
    // written without a decimal point. The null `note` must come back as null.
    test::expectRoundTrips({
        {rewrite<GetPricesResponse>,
         R"({"prices":[{"price_id":"p1","price":49.5,"currency":"usd","credits":500,)"
         R"("allow_multiple_quantity":true,"billing_cycle":"month"}]})"},
        {rewrite<GetOrganizationSubscriptionsResponse>,
         R"({"subscriptions":[{"id":"s1","billing_cycle":"year",)"
         R"("current_period_start":"2024-01-01T00:00:00Z",)"
         R"("current_period_end":"2025-01-01T00:00:00Z","credits":1000,"price":490,"status":"active",)"
         R"("quantity":2}]})"},
        {rewrite<GetCreditsResponse>, R"({"available_credits":120,"monthly_credits":500})"},
        {rewrite<GetCreditUsageByTimeframeResponse>,
         R"({"total_credits_used":30,"user_credits_used":10,"start_date":"2024-01-01T00:00:00.000Z",)"
         R"("end_date":"2024-02-01T00:00:00.000Z","history":[{"date":"2024-01-15T10:00:00Z","user":"Jane",)"
         R"("case":"John Roe","report_type":"medical","report_name":"Chronology","credits":10}]})"},
        {rewrite<CreateCheckoutSessionResponse>,
         R"({"checkout_url":"https://pay.example/c/cs_1","session_id":"cs_1"})"},
        {rewrite<GetCheckoutSessionResponse>,
         R"({"session_id":"cs_1","status":"complete","url":"https://pay.example/c/cs_1"})"},
        {rewrite<GetReferralCodesResponse>,
         R"({"codes":[{"organization_id":"o1","organization_name":"Doe LLP","code":"DOE-42"}]})"},
        {rewrite<GetReferralHistoryResponse>,
         R"({"history":[{"organization_id":"o1","organization_name":"Doe LLP","invitee_name":"Ann",)"
         R"("date_referred":"2024-01-15","status":"joined","note":null}]})"},
        {rewrite<CreateCheckoutSessionRequest>, R"({"quantity":3,"promo_code":"SPRING"})"},
        {rewrite<UpdateSubscriptionRequest>, R"({"price_id":"p2","quantity":1})"},
    });
}

TEST(BillingRecords, NumbersTruncateOrStayAmounts)
{
    // `front()` refers into a reply that dies at the end of this statement, so the row is copied;
    // a reference would dangle.
    const auto price =
        GetPricesResponse::fromMap(obj(R"({"prices": [{"price_id": "p", "price": 10, "credits": 12.9}]})"))
            .prices->front();
    // A whole number in the JSON is accepted as an amount.
    EXPECT_EQ(price.price, 10.0);
    // Counts are cut, not rounded: 12.9 gives 12, where rounding would give 13.
    EXPECT_EQ(price.credits, 12);
    EXPECT_FALSE(price.currency);
    EXPECT_FALSE(price.allowMultipleQuantity);
    EXPECT_FALSE(price.billingCycle);
}

TEST(BillingRecords, MissingKeysReadAsAbsentButHistoryAsEmpty)
{
    // The list itself is optional, so callers have to check it before use; a missing key does not
    // give an empty list.
    EXPECT_FALSE(GetPricesResponse::fromMap(obj("{}")).prices);
    EXPECT_FALSE(
        GetOrganizationSubscriptionsResponse::fromMap(obj(R"({"subscriptions": null})")).subscriptions);
    EXPECT_FALSE(GetReferralCodesResponse::fromMap(obj("{}")).codes);
    // `history` can be walked without such a check.
    const auto usage = GetCreditUsageByTimeframeResponse::fromMap(obj(R"({"total_credits_used": 0})"));
    EXPECT_TRUE(usage.history.isEmpty());
    // Zero and absent stay apart: the total that was read as 0 is written as 0, the user credits
    // that never came as null. The missing history is written as `[]`, so this record does not
    // give back the JSON it was read from.
    EXPECT_EQ(usage.toJson(),
              R"({"total_credits_used":0,"user_credits_used":null,"start_date":null,"end_date":null,)"
              R"("history":[]})");
    // An empty object still makes a row, with its date absent, so `front()` has something to refer
    // to.
    const auto undated = GetCreditUsageByTimeframeResponse::fromMap(obj(R"({"history": [{}]})"));
    EXPECT_FALSE(undated.history.front().date);
}

TEST(BillingRecords, RequestsAsSent)
{
    // A missing promo code is sent as a null key, not left out.
    EXPECT_EQ((CreateCheckoutSessionRequest{1, std::nullopt}.toJson()),
              R"({"quantity":1,"promo_code":null})");
    EXPECT_EQ((UpdateSubscriptionRequest{u"p2"_s, 4}.toJson()), R"({"price_id":"p2","quantity":4})");
}

TEST(BillingRecords, WrongTypesFailNamingTheKey)
{
    using test::read;
    // A fault inside a list names the key of the field, such as `price`. In the last row the
    // element itself is wrong and has no key of its own, so the error names the list, `history`. A
    // number in quotes is refused, and so is `true` for a count.
    test::expectTypeErrors({
        {read<GetPricesResponse>, R"({"prices": [{"price": "10"}]})", "price"},
        {read<GetPricesResponse>, R"({"prices": [{"allow_multiple_quantity": "yes"}]})",
         "allow_multiple_quantity"},
        {read<GetOrganizationSubscriptionsResponse>, R"({"subscriptions": {}})", "subscriptions"},
        {read<GetCreditsResponse>, R"({"available_credits": "5"})", "available_credits"},
        {read<GetCreditUsageByTimeframeResponse>, R"({"history": [{"credits": true}]})", "credits"},
        {read<GetCheckoutSessionResponse>, R"({"status": 1})", "status"},
        {read<GetReferralHistoryResponse>, R"({"history": ["x"]})", "history"},
    });
}

TEST(BillingRecords, TextFormsHideCheckoutHandlesAndPromoCodes)
{
    // Both the id and the address are masked, as the address contains the id: `cs_1` would
    // otherwise still show at its end.
    const auto session = GetCheckoutSessionResponse::fromMap(
        obj(R"({"session_id": "cs_1", "status": "open", "url": "https://pay.example/c/cs_1"})"));
    EXPECT_EQ(session.toString(), u"GetCheckoutSessionResponse(sessionId: ***, status: open, url: ***)"_s);
    // An absent id prints as null, which keeps "never came" apart from "hidden".
    EXPECT_EQ((CreateCheckoutSessionResponse{u"https://pay.example/c/cs_1"_s, std::nullopt}.toString()),
              u"CreateCheckoutSessionResponse(checkoutUrl: ***, sessionId: null)"_s);
    // The quantity is printed in full; just the code is masked.
    EXPECT_EQ((CreateCheckoutSessionRequest{2, u"SPRING"_s}.toString()),
              u"CreateCheckoutSessionRequest(quantity: 2, promoCode: ***)"_s);
}

} // namespace
} // namespace vesparo
