/*
 * Lets callers reach billing and referral data without knowing how the requests are sent. Methods
 * return QCoro tasks, so a result or an exception arrives at the co_await. Parameters are ordered
 * alphabetically by name, not by meaning: getCreditUsageByTimeframe takes `end` before `start`,
 * and as both are QDateTime a swap compiles unnoticed.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

// Names are enough for these signatures; code that calls or implements the methods has to include
// the full definitions.
struct CreateCheckoutSessionRequest;
struct CreateCheckoutSessionResponse;
struct GetCheckoutSessionResponse;
struct GetCreditUsageByTimeframeResponse;
struct GetCreditsResponse;
struct GetOrganizationSubscriptionsResponse;
struct GetPricesResponse;
struct GetReferralCodesResponse;
struct GetReferralHistoryResponse;
struct UpdateSubscriptionRequest;

// An organization's subscription, prices, checkout, credits and usage, and the referral program.
class BillingApi {
public:
    virtual ~BillingApi() = default;

    virtual QCoro::Task<GetOrganizationSubscriptionsResponse>
    getOrganizationSubscriptions(QString organizationId, QString userId) = 0;
    // The request stands between the two ids. No value comes back, so a caller that wants the
    // resulting state has to ask getOrganizationSubscriptions.
    virtual QCoro::Task<> updateSubscription(QString organizationId, UpdateSubscriptionRequest request,
                                             QString subscriptionId, QString userId) = 0;
    virtual QCoro::Task<GetPricesResponse> getPrices(QString organizationId, QString userId) = 0;
    virtual QCoro::Task<CreateCheckoutSessionResponse>
    createCheckoutSession(QString organizationId, QString priceId, CreateCheckoutSessionRequest request,
                          QString userId) = 0;
    virtual QCoro::Task<GetCheckoutSessionResponse> getCheckoutSession(QString organizationId,
                                                                       QString sessionId, QString userId) = 0;
    virtual QCoro::Task<GetCreditsResponse> getOrganizationCredits(QString organizationId,
                                                                   QString userId) = 0;
    // Both times go out in UTC.
    virtual QCoro::Task<GetCreditUsageByTimeframeResponse>
    getCreditUsageByTimeframe(QDateTime end, QString organizationId, QDateTime start, QString userId) = 0;
    // The referral calls take no organization: they depend on the user alone.
    virtual QCoro::Task<GetReferralCodesResponse> getReferralCodes(QString userId) = 0;
    virtual QCoro::Task<GetReferralHistoryResponse> getReferralHistory(QString userId) = 0;
};

} // namespace vesparo
