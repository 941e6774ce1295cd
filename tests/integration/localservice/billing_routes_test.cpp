#include "rest_api_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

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
