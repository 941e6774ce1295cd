/*
 * Loads referral codes and history into two held lists, emitting them with a busy flag before each
 * load and without it afterwards. The load methods emit only the busy state; the dispatcher emits
 * the final one, after success and failure alike.
 */
#include "bloc/referral/referral_bloc.h"

#include "core/clock.h"
#include "core/overloaded.h"
#include "data/repositories/referral_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace referral;

// A null clock falls back to the system clock.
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
    try {
        const auto handlers = Overloaded{
            [this](LoadReferralCodesEvent) { return loadCodes(); },
            [this](LoadReferralHistoryEvent) { return loadHistory(); },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
        emit(currentLoadedState());
    } catch (...) {
        emit(ReportDetailErrorState{});
        emit(currentLoadedState());
    }
}

QCoro::Task<> ReferralBloc::loadCodes()
{
    auto repository = m_repository;
    // Both lists are emptied before the wait, so a failed load leaves no codes, and the next
    // history request fetches again.
    m_codes.clear();
    m_history.clear();
    emit(currentLoadedState(true, false));
    auto codes = co_await repository->getReferralCodes();
    m_codes = std::move(codes);
}

QCoro::Task<> ReferralBloc::loadHistory()
{
    emit(currentLoadedState(false, true));
    if (m_history.isEmpty()) {
        auto repository = m_repository;
        auto history = co_await repository->getReferralHistory();
        m_history = std::move(history);
    } else {
        // Nothing is fetched here; the short wait keeps the busy state up for about 100 ms before
        // the dispatcher emits the final one.
        auto clock = m_clock;
        co_await clock->sleep(std::chrono::milliseconds(100));
    }
}

} // namespace vesparo
