#pragma once

#include "bloc/usage/usage_event.h"
#include "bloc/usage/usage_state.h"
#include "core/bloc.h"

#include <memory>
#include <utility>

namespace vesparo {

class Clock;
class UsageRepository;

// The application-wide holder of billing: per organization the credits, the subscription and the prices,
// and for the organization last loaded the usage of a frame and the checkout session waited for. Events
// are handled one at a time; a failure emits `UsageErrorState`, then the loaded state from what is held.
class UsageBloc final : public Bloc<UsageEvent, UsageState> {
public:
    UsageBloc(std::shared_ptr<UsageRepository> repository, std::shared_ptr<Clock> clock);
    ~UsageBloc() override;

    // The frame shown unless another is asked for: the 30 days of 24 hours before today's local midnight.
    static std::pair<QDateTime, QDateTime> defaultTimeFrame(const QDateTime &now);

    struct LoadedFlags {
        std::optional<QString> checkoutLink = std::nullopt;
        bool loading = false;
        SessionStatus sessionStatus = SessionStatus::unknown;
        bool subscriptionUpdated = false;
    };
    UsageLoadedState getUsageLoadedState(LoadedFlags flags) const;
    UsageLoadedState getUsageLoadedState() const { return getUsageLoadedState(LoadedFlags{}); }

protected:
    QCoro::Task<> onEvent(UsageEvent event) override;

private:
    QCoro::Task<> reloadAll(ReloadAllUsageEvent event);
    QCoro::Task<> reloadUsage(GetCreditUsageByTimeframeEvent event);
    QCoro::Task<> createCheckoutSession(CreateCheckoutSessionEvent event);
    QCoro::Task<> pollSession(GetSessionStatusEvent event);
    QCoro::Task<> updateSubscription(UpdateSubscriptionEvent event);
    void clearAll();

    std::shared_ptr<UsageRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<CreditsMap> m_credits;
    std::shared_ptr<SubscriptionsMap> m_subscriptions;
    std::shared_ptr<PricesMap> m_prices;
    std::optional<UsageEntity> m_usage;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<QString> m_sessionId;
};

} // namespace vesparo
