#pragma once

#include "domain/entities/referral/referral_code.h"
#include "domain/entities/referral/referral_history.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AuthRepository;
class BillingApi;

// The signed-in user's referral codes (one per organization) and the people referred. Holds nothing;
// with nobody signed in both lists are empty and nothing is sent.
class ReferralRepository {
public:
    ReferralRepository(std::shared_ptr<BillingApi> api, std::shared_ptr<AuthRepository> auth);
    virtual ~ReferralRepository();

    virtual QCoro::Task<QList<ReferralCode>> getReferralCodes();
    // A date that is not ISO-8601 fails the whole load.
    virtual QCoro::Task<QList<ReferralHistory>> getReferralHistory();

private:
    std::shared_ptr<BillingApi> m_api;
    std::shared_ptr<AuthRepository> m_auth;
};

} // namespace vesparo
