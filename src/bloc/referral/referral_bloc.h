#pragma once

#include "bloc/referral/referral_event.h"
#include "bloc/referral/referral_state.h"
#include "core/bloc.h"

#include <memory>

namespace vesparo {

class Clock;
class ReferralRepository;

// The referral window's own holder: the user's codes and referral history. A non-empty history is
// fetched once per holder; an empty one is asked for again each time.
class ReferralBloc final : public Bloc<referral::ReferralEvent, referral::ReferralState> {
public:
    ReferralBloc(std::shared_ptr<ReferralRepository> repository, std::shared_ptr<Clock> clock);
    ~ReferralBloc() override;

protected:
    QCoro::Task<> onEvent(referral::ReferralEvent event) override;

private:
    QCoro::Task<> loadCodes();
    QCoro::Task<> loadHistory();
    referral::ReferralLoadedState currentLoadedState(bool loadingCodes = false,
                                                     bool loadingHistory = false) const;

    std::shared_ptr<ReferralRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    QList<ReferralCode> m_codes;
    QList<ReferralHistory> m_history;
};

} // namespace vesparo
