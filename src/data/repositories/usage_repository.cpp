/*
 * Turns billing questions into service calls and their answers into domain values. Every call
 * first resolves the signed-in user's id and returns its empty result before touching the API when
 * there is none. Otherwise it awaits one request and converts the optional fields of the answer,
 * so data missing from an answer mostly looks the same to a caller as nobody being signed in. The
 * calls share no state beyond the two held pointers and need no particular order among themselves.
 */
#include "data/repositories/usage_repository.h"

#include "data/datasources/remote/api/billing_api.h"
#include "data/models/request/create_checkout_session_request/create_checkout_session_request.h"
#include "data/models/request/update_subscription_request/update_subscription_request.h"
#include "data/models/response/create_checkout_session_response/create_checkout_session_response.h"
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"
#include "data/models/response/get_credits_response/get_credits_response.h"
#include "data/models/response/get_organization_subscriptions_response/get_organization_subscriptions_response.h"
#include "data/models/response/get_prices_response/get_prices_response.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/signed_in_user.h"

namespace vesparo {

UsageRepository::UsageRepository(std::shared_ptr<BillingApi> api, std::shared_ptr<AuthRepository> auth)
    : m_api(std::move(api))
    , m_auth(std::move(auth))
{}

UsageRepository::~UsageRepository() = default;

std::optional<QString> UsageRepository::userId() const { return signedInUserId(m_auth.get()); }

QCoro::Task<qint64> UsageRepository::getOrganizationCredits(QString organizationId)
{
    const auto user = userId();
    if (!user)
        co_return 0;
    // The coroutine holds its own reference to the client, and nothing after the await reads a
    // member, so the repository may be destroyed while the request is in flight. The other calls
    // follow the same pattern.
    auto api = m_api;
    const auto answer = co_await api->getOrganizationCredits(organizationId, *user);
    // A missing amount reads as 0, so 0 can mean no credits, no amount in the answer or no user.
    co_return answer.availableCredits.value_or(0);
}

QCoro::Task<UsageEntity> UsageRepository::getUsage(QString organizationId, QDateTime startDate,
                                                   QDateTime endDate)
{
    const auto user = userId();
    if (!user)
        co_return UsageEntity::empty();
    auto api = m_api;
    // The shift is a fixed 86400 seconds whatever time of day endDate carries: 31 May 00:00 UTC is
    // sent as 1 June 00:00, but 31 May 18:00 as 1 June 18:00.
    const QDateTime end = endDate.addSecs(86400);
    // The end is passed before the start here. Both are QDateTime, so swapping them would still
    // compile.
    const auto answer = co_await api->getCreditUsageByTimeframe(end, organizationId, startDate, *user);
    co_return UsageEntity::fromResponse(answer);
}

QCoro::Task<QList<Subscription>> UsageRepository::getOrganizationSubscriptions(QString organizationId)
{
    QList<Subscription> out;
    const auto user = userId();
    if (!user)
        co_return out;
    auto api = m_api;
    const auto answer = co_await api->getOrganizationSubscriptions(organizationId, *user);
    // An absent list and an empty one both give an empty result; otherwise the service's order is
    // kept.
    if (answer.subscriptions) {
        for (const auto &s : *answer.subscriptions)
            out.push_back(Subscription::fromResponse(s));
    }
    co_return out;
}

QCoro::Task<QList<Price>> UsageRepository::getPrices(QString organizationId)
{
    QList<Price> out;
    const auto user = userId();
    if (!user)
        co_return out;
    auto api = m_api;
    const auto answer = co_await api->getPrices(organizationId, *user);
    if (answer.prices) {
        for (const auto &p : *answer.prices)
            out.push_back(Price::fromResponse(p));
    }
    co_return out;
}

QCoro::Task<CheckoutSessionLink> UsageRepository::createCheckoutSession(QString organizationId,
                                                                        QString priceId, qint64 quantity,
                                                                        std::optional<QString> promoCode)
{
    const auto user = userId();
    if (!user)
        co_return CheckoutSessionLink{};
    auto api = m_api;
    CreateCheckoutSessionRequest request{quantity, std::move(promoCode)};
    const auto answer =
        co_await api->createCheckoutSession(organizationId, priceId, std::move(request), *user);
    // An answer with neither field equals the link returned with nobody signed in, so check
    // checkoutUrl before using it.
    co_return CheckoutSessionLink{answer.sessionId, answer.checkoutUrl};
}

QCoro::Task<SessionStatus> UsageRepository::getCheckoutSessionStatus(QString organizationId,
                                                                     QString sessionId)
{
    const auto user = userId();
    if (!user)
        co_return SessionStatus::unknown;
    auto api = m_api;
    const auto answer = co_await api->getCheckoutSession(organizationId, sessionId, *user);
    co_return sessionStatusFromWire(answer.status);
}

QCoro::Task<> UsageRepository::updateSubscription(QString priceId, qint64 quantity, QString organizationId,
                                                  QString subscriptionId)
{
    // With no user this completes normally, so completion alone does not prove that the change was
    // sent.
    const auto user = userId();
    if (!user)
        co_return;
    auto api = m_api;
    UpdateSubscriptionRequest request{priceId, quantity};
    co_await api->updateSubscription(organizationId, std::move(request), subscriptionId, *user);
}

} // namespace vesparo
