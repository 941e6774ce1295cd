/*
 * Serves the billing events: each request goes to a handler that calls the repository, keeps what
 * it needs of the answer in members and emits a loaded state built from them. Lasting values
 * (maps, usage, frame, session id) live in the members, while one-time news such as a checkout
 * link travels in `LoadedFlags` and is gone from the next state. A handler that throws ends in the
 * catch of `onEvent`, so the handlers do no error handling of their own.
 */
#include "bloc/usage/usage_bloc.h"

#include "core/clock.h"
#include "core/handled.h"
#include "core/overloaded.h"
#include "data/repositories/usage_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Awaits a started task and keeps its failure instead of throwing it, so that sibling tasks are awaited too.
template <typename T> QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        // `task` lives by value in this coroutine's frame, but `failure` is a reference: the
        // caller has to await the result before that variable goes away.
        auto value = co_await std::move(task);
        co_return value;
    } catch (...) {
        // Sibling tasks share one `failure`: the first to fail fills it, later failures are
        // dropped.
        if (!failure)
            failure = std::current_exception();
        co_return std::nullopt;
    }
}

} // namespace

// A null `clock` selects the system clock. The maps start empty but not null, because `reloadAll`
// dereferences them unchecked.
UsageBloc::UsageBloc(std::shared_ptr<UsageRepository> repository, std::shared_ptr<Clock> clock)
    : Bloc(u"UsageBloc"_s, UsageInitial{})
    , m_repository(std::move(repository))
    , m_clock(clock ? std::move(clock) : Clock::system())
    , m_credits(std::make_shared<CreditsMap>())
    , m_subscriptions(std::make_shared<SubscriptionsMap>())
    , m_prices(std::make_shared<PricesMap>())
{}

UsageBloc::~UsageBloc() = default;

std::pair<QDateTime, QDateTime> UsageBloc::defaultTimeFrame(const QDateTime &now)
{
    // For 10 April 15:30 local time `end` is 10 April 00:00. The start is counted in seconds, 30 ×
    // 86,400 = 2,592,000, not in calendar days: if clocks went forward one hour in between, it
    // falls on 10 March 23:00 instead of 11 March 00:00.
    const QDateTime end(now.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
    return {end.addSecs(-2592000), end};
}

UsageLoadedState UsageBloc::getUsageLoadedState(LoadedFlags flags) const
{
    UsageLoadedState state;
    const auto frame = defaultTimeFrame(m_clock->now());
    state.credits = m_credits;
    state.usage = m_usage.value_or(UsageEntity::empty());
    state.startDate = m_startDate.value_or(frame.first);
    state.endDate = m_endDate.value_or(frame.second);
    state.subscriptions = m_subscriptions;
    state.prices = m_prices;
    state.checkoutLink = std::move(flags.checkoutLink);
    // Taken from the member, so each loaded state repeats the id until a poll ends the session;
    // the link above comes from the flags and shows once.
    state.sessionId = m_sessionId;
    state.sessionStatus = flags.sessionStatus;
    state.subscriptionUpdated = flags.subscriptionUpdated;
    state.loading = flags.loading;
    return state;
}

QCoro::Task<> UsageBloc::onEvent(UsageEvent event)
{
    const auto handlers = Overloaded{
        [this](ReloadAllUsageEvent e) { return reloadAll(std::move(e)); },
        [this](GetCreditUsageByTimeframeEvent e) { return reloadUsage(std::move(e)); },
        [this](CreateCheckoutSessionEvent e) { return createCheckoutSession(std::move(e)); },
        [this](GetSessionStatusEvent e) { return pollSession(std::move(e)); },
        [this](UpdateSubscriptionEvent e) { return updateSubscription(std::move(e)); },
        [this](ClearAllUsageEvent) {
            // `std::visit` needs one return type from all branches, so this synchronous one also
            // hands back a task.
            clearAll();
            return handled();
        },
    };
    // Clearing runs inside the visit, outside the catch: its state is the last word, no error state
    // follows it. The requests fail only when awaited.
    QCoro::Task<> handling = std::visit(handlers, std::move(event));
    try {
        co_await std::move(handling);
    } catch (...) {
        emit(UsageErrorState{std::current_exception()});
        emit(getUsageLoadedState());
    }
}

QCoro::Task<> UsageBloc::reloadAll(ReloadAllUsageEvent event)
{
    // Usage is not kept by organization, so the old one must go before the loading state, which
    // would otherwise show it under the new organization.
    m_usage.reset();
    m_startDate = event.startDate;
    m_endDate = event.endDate;
    emit(getUsageLoadedState({.loading = true}));
    // The four requests run together; a failure of any one stores none of the answers.
    auto repository = m_repository;
    std::exception_ptr failure;
    // A QCoro task starts when it is created, so all four requests are under way before the first
    // `co_await`.
    auto credits = settle(repository->getOrganizationCredits(event.organizationId), failure);
    auto usage = settle(repository->getUsage(event.organizationId, event.startDate, event.endDate), failure);
    auto subscriptions = settle(repository->getOrganizationSubscriptions(event.organizationId), failure);
    auto prices = settle(repository->getPrices(event.organizationId), failure);
    auto creditsAnswer = co_await std::move(credits);
    auto usageAnswer = co_await std::move(usage);
    auto subscriptionsAnswer = co_await std::move(subscriptions);
    auto pricesAnswer = co_await std::move(prices);
    // Has to precede the dereferences below: an answer is empty only if `failure` was set.
    if (failure)
        std::rethrow_exception(failure);
    m_credits->insert(event.organizationId, *creditsAnswer);
    m_usage = std::move(*usageAnswer);
    // An empty list keeps what was known of the organization's subscription.
    if (!subscriptionsAnswer->isEmpty())
        m_subscriptions->insert(event.organizationId, subscriptionsAnswer->first());
    // Unlike the standard maps, `QHash::emplace` overwrites the value of a key already present, so
    // a reload replaces the prices.
    m_prices->emplace(event.organizationId, std::move(*pricesAnswer));
    emit(getUsageLoadedState());
}

QCoro::Task<> UsageBloc::reloadUsage(GetCreditUsageByTimeframeEvent event)
{
    m_startDate = event.startDate;
    m_endDate = event.endDate;
    emit(getUsageLoadedState({.loading = true}));
    auto repository = m_repository;
    auto usage = co_await repository->getUsage(event.organizationId, event.startDate, event.endDate);
    m_usage = std::move(usage);
    emit(getUsageLoadedState());
}

QCoro::Task<> UsageBloc::createCheckoutSession(CreateCheckoutSessionEvent event)
{
    emit(getUsageLoadedState({.loading = true}));
    auto repository = m_repository;
    const auto link = co_await repository->createCheckoutSession(
        event.organizationId, event.priceId, event.quantity.value_or(1), std::move(event.promoCode));
    // Kept for the states that follow, while the link goes out in the next one only.
    m_sessionId = link.sessionId;
    emit(getUsageLoadedState({.checkoutLink = link.checkoutUrl}));
}

QCoro::Task<> UsageBloc::pollSession(GetSessionStatusEvent event)
{
    auto repository = m_repository;
    const auto status = co_await repository->getCheckoutSessionStatus(event.organizationId, event.sessionId);
    // Either status ends the wait. The id is dropped before the emit, so the state that reports
    // `complete` no longer carries it; with other statuses it stays for the next poll.
    if (status == SessionStatus::complete || status == SessionStatus::expired)
        m_sessionId.reset();
    emit(getUsageLoadedState({.sessionStatus = status}));
}

QCoro::Task<> UsageBloc::updateSubscription(UpdateSubscriptionEvent event)
{
    emit(getUsageLoadedState({.loading = true}));
    auto repository = m_repository;
    // Nothing is stored from this call: `m_subscriptions` keeps the earlier plan until a
    // `ReloadAllUsageEvent`.
    co_await repository->updateSubscription(event.priceId, event.quantity.value_or(1), event.organizationId,
                                            event.subscriptionId);
    emit(getUsageLoadedState({.subscriptionUpdated = true}));
}

void UsageBloc::clearAll()
{
    // New maps instead of emptied ones: states already emitted share the old maps and would lose
    // their contents too.
    m_credits = std::make_shared<CreditsMap>();
    m_subscriptions = std::make_shared<SubscriptionsMap>();
    m_prices = std::make_shared<PricesMap>();
    m_usage.reset();
    m_startDate.reset();
    m_endDate.reset();
    m_sessionId.reset();
    emit(UsageInitial{});
}

} // namespace vesparo
