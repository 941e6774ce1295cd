/*
 * Loads the current user's referral data from the billing service and turns each row into a domain
 * object. Both methods take the same path: find the user id, send the request, then convert the
 * rows in the order received. Exceptions from the request or a conversion are not caught and reach
 * the caller.
 */
#include "data/repositories/referral_repository.h"

#include "data/datasources/remote/api/billing_api.h"
#include "data/models/response/get_referral_codes_response/get_referral_codes_response.h"
#include "data/models/response/get_referral_history_response/get_referral_history_response.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/signed_in_user.h"

namespace vesparo {

ReferralRepository::ReferralRepository(std::shared_ptr<BillingApi> api, std::shared_ptr<AuthRepository> auth)
    : m_api(std::move(api))
    , m_auth(std::move(auth))
{}

ReferralRepository::~ReferralRepository() = default;

QCoro::Task<QList<ReferralCode>> ReferralRepository::getReferralCodes()
{
    QList<ReferralCode> out;
    const auto userId = signedInUserId(m_auth.get());
    if (!userId)
        co_return out;
    // The local copy keeps the service alive while the request is pending, even if this repository
    // is destroyed.
    auto api = m_api;
    const auto answer = co_await api->getReferralCodes(*userId);
    if (answer.codes) {
        for (const auto &code : *answer.codes)
            out.push_back(ReferralCode::fromResponse(code));
    }
    co_return out;
}

QCoro::Task<QList<ReferralHistory>> ReferralRepository::getReferralHistory()
{
    QList<ReferralHistory> out;
    const auto userId = signedInUserId(m_auth.get());
    if (!userId)
        co_return out;
    auto api = m_api;
    const auto answer = co_await api->getReferralHistory(*userId);
    // An answer without a list is not an error: the result just stays empty.
    if (answer.history) {
        for (const auto &row : *answer.history)
            out.push_back(ReferralHistory::fromResponse(row));
    }
    co_return out;
}

} // namespace vesparo
