/*
 * Covers an organization's subscriptions, prices, checkout sessions, credits and usage, and a
 * user's referral data. Organization calls nest under users(userId) and then /organizations/,
 * while referral calls stop at the user. A checkout runs through two methods:
 * createCheckoutSession posts against a price, and getCheckoutSession later reads a session by its
 * id. Nothing is kept between calls, so the caller carries the ids from one to the next.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "core/iso8601.h"
#include "data/datasources/remote/api/api_impl_support.h"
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

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// Subscription, usage and referral

QCoro::Task<GetOrganizationSubscriptionsResponse>
ApiProviderImpl::getOrganizationSubscriptions(QString organizationId, QString userId)
{
    // Both ids are QString, so swapped arguments still compile. The user id goes first in the path
    // although it is the last parameter, as in the other organization calls here.
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/subscriptions"_s);
    co_return parse<GetOrganizationSubscriptionsResponse>(reply, "getOrganizationSubscriptions");
}

// Completes without a value because the reply is dropped. A caller that needs the resulting state
// has to ask again through getOrganizationSubscriptions.
QCoro::Task<> ApiProviderImpl::updateSubscription(QString organizationId, UpdateSubscriptionRequest request,
                                                  QString subscriptionId, QString userId)
{
    co_await httpPost(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/subscriptions/"_s +
                          seg(subscriptionId),
                      request.toMap());
}

// A price id is what createCheckoutSession expects as its priceId segment.
QCoro::Task<GetPricesResponse> ApiProviderImpl::getPrices(QString organizationId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/prices"_s);
    co_return parse<GetPricesResponse>(reply, "getPrices");
}

QCoro::Task<CreateCheckoutSessionResponse>
ApiProviderImpl::createCheckoutSession(QString organizationId, QString priceId,
                                       CreateCheckoutSessionRequest request, QString userId)
{
    // The price is chosen by the path, not by an argument added to the body. With organization o1
    // and price p1 the path after the user prefix reads /organizations/o1/prices/p1/session.
    const auto reply = co_await httpPost(users(userId) + u"/organizations/"_s + seg(organizationId) +
                                             u"/prices/"_s + seg(priceId) + u"/session"_s,
                                         request.toMap());
    co_return parse<CreateCheckoutSessionResponse>(reply, "createCheckoutSession");
}

QCoro::Task<GetCheckoutSessionResponse> ApiProviderImpl::getCheckoutSession(QString organizationId,
                                                                            QString sessionId, QString userId)
{
    // Reads from /sessions/ directly under the organization, not from the price path used to
    // create one, so the price id is not needed again. This is one read; a caller waiting for a
    // change has to repeat it.
    const auto reply = co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) +
                                        u"/sessions/"_s + seg(sessionId));
    co_return parse<GetCheckoutSessionResponse>(reply, "getCheckoutSession");
}

QCoro::Task<GetCreditsResponse> ApiProviderImpl::getOrganizationCredits(QString organizationId,
                                                                        QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/credits"_s);
    co_return parse<GetCreditsResponse>(reply, "getOrganizationCredits");
}

// The end comes before the start in the parameter list, and both are QDateTime, so a swapped pair
// compiles and asks for a reversed range. The order of the two is not checked here.
QCoro::Task<GetCreditUsageByTimeframeResponse>
ApiProviderImpl::getCreditUsageByTimeframe(QDateTime end, QString organizationId, QDateTime start,
                                           QString userId)
{
    // Both times pass through iso8601::toUtcString, so start and end are written in the same form
    // whatever time zone the QDateTime values carry. For March, start fills start_date and end
    // fills end_date.
    const auto reply = co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) +
                                        u"/usage?start_date="_s + iso8601::toUtcString(start) +
                                        u"&end_date="_s + iso8601::toUtcString(end));
    co_return parse<GetCreditUsageByTimeframeResponse>(reply, "getCreditUsageByTimeframe");
}

QCoro::Task<GetReferralCodesResponse> ApiProviderImpl::getReferralCodes(QString userId)
{
    // Referral data belongs to the user, so no organization id takes part.
    const auto reply = co_await httpGet(users(userId) + u"/referral/codes"_s);
    co_return parse<GetReferralCodesResponse>(reply, "getReferralCodes");
}

QCoro::Task<GetReferralHistoryResponse> ApiProviderImpl::getReferralHistory(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/referral/history"_s);
    co_return parse<GetReferralHistoryResponse>(reply, "getReferralHistory");
}

} // namespace vesparo
