/*
 * Runs the usage and referral blocs against in-memory repositories and checks the states they
 * deliver and the calls they make. An event passes from add() to the bloc, which awaits a
 * coroutine of the fake; the fake answers from its fields, counts or records some calls, or
 * throws. Tests change those fields between events to alter the next answer. Waiting for isIdle(),
 * at times together with a call counter, separates one step from the next.
 */
#include "bloc/referral/referral_bloc.h"
#include "bloc/usage/usage_bloc.h"
#include "data/repositories/referral_repository.h"
#include "data/repositories/usage_repository.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Billing answers per organization, in memory; an organization listed in `failing` fails every call.
class FakeUsageRepository final : public UsageRepository {
public:
    FakeUsageRepository()
        : UsageRepository(nullptr, nullptr)
    {}

    QCoro::Task<qint64> getOrganizationCredits(QString organizationId) override
    {
        fail(organizationId);
        // QHash::value gives a default value for an unknown key, so an organization without an
        // entry gets 0 credits, and from the other lookups an empty list or a default usage.
        co_return credits.value(organizationId);
    }
    QCoro::Task<UsageEntity> getUsage(QString organizationId, QDateTime, QDateTime) override
    {
        fail(organizationId);
        co_return usage.value(organizationId);
    }
    QCoro::Task<QList<Subscription>> getOrganizationSubscriptions(QString organizationId) override
    {
        fail(organizationId);
        co_return subscriptions.value(organizationId);
    }
    QCoro::Task<QList<Price>> getPrices(QString organizationId) override
    {
        fail(organizationId);
        co_return prices.value(organizationId);
    }
    QCoro::Task<CheckoutSessionLink> createCheckoutSession(QString organizationId, QString, qint64 quantity,
                                                           std::optional<QString>) override
    {
        fail(organizationId);
        quantities << quantity;
        co_return CheckoutSessionLink{u"cs-1"_s, u"https://pay.example/cs-1"_s};
    }
    QCoro::Task<SessionStatus> getCheckoutSessionStatus(QString organizationId, QString) override
    {
        fail(organizationId);
        ++polls;
        co_return status;
    }
    QCoro::Task<> updateSubscription(QString, qint64 quantity, QString organizationId, QString) override
    {
        fail(organizationId);
        quantities << quantity;
        co_return;
    }

    // Called inside the coroutines, so the exception is kept in the task and rethrown where the
    // task is awaited.
    void fail(const QString &organizationId) const
    {
        if (failing.contains(organizationId))
            throw std::runtime_error("service down");
    }

    QHash<QString, qint64> credits;
    QHash<QString, UsageEntity> usage;
    QHash<QString, QList<Subscription>> subscriptions;
    QHash<QString, QList<Price>> prices;
    QStringList failing;
    SessionStatus status = SessionStatus::open;
    QList<qint64> quantities;
    int polls = 0;
};

Subscription subscription(const QString &id)
{
    Subscription s;
    s.id = id;
    s.status = u"active"_s;
    s.credits = 100;
    return s;
}

class UsageBlocTest : public ::testing::Test {
protected:
    // A starts with 10 credits, one price and no usage entry; B with 20 credits, two prices and 7
    // credits used. The differences let a test tell whose data it is looking at.
    void SetUp() override
    {
        repo->credits = {{u"A"_s, 10}, {u"B"_s, 20}};
        repo->subscriptions = {{u"A"_s, {subscription(u"sa"_s)}}, {u"B"_s, {subscription(u"sb"_s)}}};
        Price p;
        p.priceId = u"p"_s;
        repo->prices = {{u"A"_s, {p}}, {u"B"_s, {p, p}}};
        UsageEntity usageB;
        usageB.totalCreditsUsed = 7;
        repo->usage = {{u"B"_s, usageB}};
        QObject::connect(bloc.get(), &BlocBase::stateChanged, &context,
                         [this] { states.push_back(bloc->state()); });
    }

    // Both dates become local midnight. Because of the wait for idle, a test can look at the final
    // state as soon as this returns.
    void reload(const QString &organizationId, QDate start, QDate end)
    {
        bloc->add(
            ReloadAllUsageEvent{organizationId, QDateTime(start, QTime(0, 0)), QDateTime(end, QTime(0, 0))});
        ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    }
    // The reference points into the current state of the bloc, so fetch it again after an event.
    // std::get throws if another alternative is held.
    const UsageLoadedState &loaded() const { return std::get<UsageLoadedState>(bloc->state()); }

    std::shared_ptr<FakeUsageRepository> repo = std::make_shared<FakeUsageRepository>();
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<UsageBloc> bloc = UsageBloc::create<UsageBloc>(repo, clock);
    std::vector<UsageState> states;
    // As the last member this is destroyed first, which ends the connection before states goes
    // away.
    QObject context;
};

TEST_F(UsageBlocTest, ReloadsKeepEveryOrganizationAndTheLastFrame)
{
    reload(u"A"_s, {2024, 4, 1}, {2024, 4, 30});
    reload(u"B"_s, {2024, 5, 1}, {2024, 5, 31});
    const auto &s = loaded();
    EXPECT_EQ(s.creditsOf(u"A"_s), 10);
    EXPECT_EQ(s.creditsOf(u"B"_s), 20);
    EXPECT_EQ(s.subscriptionOf(u"A"_s)->id, u"sa"_s);
    EXPECT_EQ(s.subscriptionOf(u"B"_s)->id, u"sb"_s);
    EXPECT_EQ(s.pricesOf(u"B"_s).size(), 2);
    EXPECT_EQ(s.usage.totalCreditsUsed, 7);
    EXPECT_EQ(s.startDate, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    // Each reload delivers a loading state, then the loaded one.
    ASSERT_EQ(states.size(), 4u);
    // Indexes 0 and 1 belong to A, so 2 is the loading state of B: its usage must be empty until
    // the new figures arrive.
    EXPECT_TRUE(std::get<UsageLoadedState>(states[2]).loading);
    EXPECT_EQ(std::get<UsageLoadedState>(states[2]).usage, UsageEntity::empty());

    // An empty subscription list keeps what was known; without an earlier entry there is none.
    repo->subscriptions[u"A"_s].clear();
    // C gets credits only; its subscription list comes back empty, and as nothing was known
    // before, subscriptionOf gives null.
    repo->credits[u"C"_s] = 1;
    reload(u"A"_s, {2024, 5, 1}, {2024, 5, 31});
    reload(u"C"_s, {2024, 5, 1}, {2024, 5, 31});
    EXPECT_EQ(loaded().subscriptionOf(u"A"_s)->id, u"sa"_s);
    EXPECT_EQ(loaded().subscriptionOf(u"C"_s), nullptr);
}

TEST_F(UsageBlocTest, FailureReportsTheErrorThenKeepsWhatWasHeld)
{
    reload(u"A"_s, {2024, 4, 1}, {2024, 4, 30});
    repo->failing << u"A"_s;
    states.clear();
    reload(u"A"_s, {2024, 5, 1}, {2024, 5, 31});
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(std::get<UsageLoadedState>(states[0]).loading);
    EXPECT_TRUE(std::holds_alternative<UsageErrorState>(states[1]));
    // After the error a loaded state follows: the 10 credits from the April reload are still
    // there, but the frame is already the one asked for in May.
    const auto &after = std::get<UsageLoadedState>(states[2]);
    EXPECT_FALSE(after.loading);
    EXPECT_EQ(after.creditsOf(u"A"_s), 10);
    EXPECT_EQ(after.startDate, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
}

TEST_F(UsageBlocTest, CheckoutSessionIsPolledUntilItEnds)
{
    bloc->add(CreateCheckoutSessionEvent{u"A"_s, u"p"_s, std::nullopt, std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    EXPECT_EQ(loaded().checkoutLink, u"https://pay.example/cs-1"_s);
    EXPECT_EQ(loaded().sessionId, u"cs-1"_s);
    EXPECT_EQ(repo->quantities, QList<qint64>{1}); // no quantity buys one unit

    // "open" twice delivers one state, and the link is gone from it.
    const auto before = states.size();
    bloc->add(GetSessionStatusEvent{u"A"_s, u"cs-1"_s});
    bloc->add(GetSessionStatusEvent{u"A"_s, u"cs-1"_s});
    // The poll count belongs to the condition, so the wait cannot end before both requests have
    // reached the repository.
    ASSERT_TRUE(test::waitUntil([&] { return repo->polls == 2 && bloc->isIdle(); }));
    // The first answer changes the state by dropping the link and setting open; the second brings
    // nothing new, so no further state is delivered.
    EXPECT_EQ(states.size(), before + 1);
    EXPECT_FALSE(loaded().checkoutLink);
    EXPECT_EQ(loaded().sessionStatus, SessionStatus::open);

    repo->status = SessionStatus::complete;
    bloc->add(GetSessionStatusEvent{u"A"_s, u"cs-1"_s});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle() && repo->polls == 3; }));
    EXPECT_EQ(loaded().sessionStatus, SessionStatus::complete);
    EXPECT_FALSE(loaded().sessionId);
}

TEST_F(UsageBlocTest, PlanChangeFlagsOneStateAndClearStartsAfresh)
{
    reload(u"A"_s, {2024, 4, 1}, {2024, 4, 30});
    // This is a copy, holding A with 10, so it outlives the later states and can be compared after
    // the clear.
    const auto maps = loaded().credits;
    bloc->add(UpdateSubscriptionEvent{u"A"_s, u"p"_s, u"sa"_s, std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    EXPECT_TRUE(loaded().subscriptionUpdated);
    EXPECT_EQ(repo->quantities, QList<qint64>{1});
    // The fake ignores the session id; any status answer will do, as the point is that the next
    // state no longer carries the flag.
    bloc->add(GetSessionStatusEvent{u"A"_s, u"none"_s});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle() && repo->polls == 1; }));
    EXPECT_FALSE(loaded().subscriptionUpdated);

    bloc->add(ClearAllUsageEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return std::holds_alternative<UsageInitial>(bloc->state()); }));
    reload(u"B"_s, {2024, 5, 1}, {2024, 5, 31});
    EXPECT_NE(loaded().credits, maps);
    // Had the clear kept the old entries, A would still show its 10 credits beside the 20 of B.
    EXPECT_FALSE(loaded().creditsOf(u"A"_s));
}

TEST(UsageBlocFrame, DefaultFrameIsThirtyDaysBeforeLocalMidnight)
{
    // The time of day is dropped: 15:20 on 31 May gives an end of 00:00 that day, and the start
    // lies 30 × 86,400 = 2,592,000 seconds earlier.
    const auto [start, end] = UsageBloc::defaultTimeFrame(QDateTime(QDate(2024, 5, 31), QTime(15, 20)));
    EXPECT_EQ(end, QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
    EXPECT_EQ(start.secsTo(end), 2592000);
}

// Codes and history of one referral window, in memory.
class FakeReferralRepository final : public ReferralRepository {
public:
    FakeReferralRepository()
        : ReferralRepository(nullptr, nullptr)
    {}
    QCoro::Task<QList<ReferralCode>> getReferralCodes() override
    {
        if (failCodes)
            throw std::runtime_error("down");
        co_return codes;
    }
    QCoro::Task<QList<ReferralHistory>> getReferralHistory() override
    {
        ++historyLoads;
        co_return history;
    }
    QList<ReferralCode> codes;
    QList<ReferralHistory> history;
    bool failCodes = false;
    int historyLoads = 0;
};

TEST(ReferralBlocTest, HistoryIsFetchedOnceWhenItHoldsSomething)
{
    auto repo = std::make_shared<FakeReferralRepository>();
    auto clock = std::make_shared<test::FakeClock>();
    repo->codes = {{u"o"_s, u"Org"_s, u"REF-1"_s}};
    auto bloc = ReferralBloc::create<ReferralBloc>(repo, clock);
    bloc->add(referral::LoadReferralCodesEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));

    // An empty history counts as not loaded: each opening asks again.
    bloc->add(referral::LoadReferralHistoryEvent{});
    bloc->add(referral::LoadReferralHistoryEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle() && repo->historyLoads == 2; }));

    ReferralHistory row;
    row.organizationId = u"o"_s;
    repo->history = {row};
    bloc->add(referral::LoadReferralHistoryEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle() && repo->historyLoads == 3; }));
    bloc->add(referral::LoadReferralHistoryEvent{});
    // The history now holds one row, so the loading flag goes up but no fourth request follows.
    // The flag can be observed because the bloc does not finish this step until the fake clock
    // moves on, which the next line does by 100 ms.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<referral::ReferralLoadedState>(&bloc->state());
        return s && s->loadingHistory;
    }));
    clock->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    EXPECT_EQ(repo->historyLoads, 3);
    EXPECT_EQ(std::get<referral::ReferralLoadedState>(bloc->state()).history.size(), 1);
}

TEST(ReferralBlocTest, FailedCodesLoadLeavesNoCodes)
{
    auto repo = std::make_shared<FakeReferralRepository>();
    repo->failCodes = true;
    auto bloc = ReferralBloc::create<ReferralBloc>(repo, std::make_shared<test::FakeClock>());
    std::vector<referral::ReferralState> states;
    QObject context;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, &context, [&] { states.push_back(bloc->state()); });
    bloc->add(referral::LoadReferralCodesEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    // The error state is the second of the three; the last equals a default loaded state, so after
    // a failure the bloc ends up loaded but empty instead of staying in error.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<referral::ReportDetailErrorState>(states[1]));
    EXPECT_EQ(std::get<referral::ReferralLoadedState>(states[2]), referral::ReferralLoadedState{});
}

} // namespace
} // namespace vesparo
