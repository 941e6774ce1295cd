#include "bloc/referral/referral_bloc.h"

#include "core/clock.h"
#include "data/repositories/referral_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace referral;

ReferralBloc::ReferralBloc(std::shared_ptr<ReferralRepository> repository, std::shared_ptr<Clock> clock)
    : Bloc(u"ReferralBloc"_s, ReferralInitial{})
    , m_repository(std::move(repository))
    , m_clock(clock ? std::move(clock) : Clock::system())
{}

ReferralBloc::~ReferralBloc() = default;

ReferralLoadedState ReferralBloc::currentLoadedState(bool loadingCodes, bool loadingHistory) const
{
    return {m_codes, m_history, loadingCodes, loadingHistory};
}

QCoro::Task<> ReferralBloc::onEvent(ReferralEvent event)
{
    auto repository = m_repository;
    try {
        if (std::holds_alternative<LoadReferralCodesEvent>(event)) {
            m_codes.clear();
            m_history.clear();
            emit(currentLoadedState(true, false));
            auto codes = co_await repository->getReferralCodes();
            m_codes = std::move(codes);
        } else {
            emit(currentLoadedState(false, true));
            if (m_history.isEmpty()) {
                auto history = co_await repository->getReferralHistory();
                m_history = std::move(history);
            } else {
                auto clock = m_clock;
                co_await clock->sleep(std::chrono::milliseconds(100));
            }
        }
        emit(currentLoadedState());
    } catch (...) {
        emit(ReportDetailErrorState{});
        emit(currentLoadedState());
    }
}

} // namespace vesparo
