/*
 * Checks timers and awaitable sleeps on a clock that moves only when the test advances it, and
 * once on the system clock. On the fake clock, advance fires what has fallen due and the callbacks
 * read the time back from the same clock, so due order and due time are both visible.
 */
#include "support/fake_clock.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace vesparo {
namespace {

// A named coroutine, not a lambda: a lambda's captures die with the temporary closure at its first
// suspension.
QCoro::Task<> sleepThenSet(Clock &clock, std::chrono::milliseconds delay, bool &woke)
{
    // The clock and the flag are held by reference across this suspension, so both must outlive
    // the sleeping coroutine.
    co_await clock.sleep(delay);
    woke = true;
}

TEST(FakeClock, FiresTimersInDueOrderWithoutSleeping)
{
    test::FakeClock clock;
    const auto start = clock.now();
    QStringList fired;
    auto every5 = clock.createTimer();
    auto once12 = clock.createTimer();
    QObject::connect(every5.get(), &ClockTimer::timeout,
                     [&] { fired << QStringLiteral("5@%1").arg(start.msecsTo(clock.now())); });
    QObject::connect(once12.get(), &ClockTimer::timeout,
                     [&] { fired << QStringLiteral("12@%1").arg(start.msecsTo(clock.now())); });
    every5->start(5s, false);
    once12->start(12s, true);
    // One jump of 16 s fires the repeating timer at 5, 10 and 15 s and the single shot at 12 s.
    // Each callback must see its own due time as now, not the end of the jump.
    clock.advance(16s);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("5@5000"), QStringLiteral("5@10000"),
                                  QStringLiteral("12@12000"), QStringLiteral("5@15000")}));
    EXPECT_EQ(start.msecsTo(clock.now()), 16000);
    EXPECT_FALSE(once12->isActive());
    every5->stop();
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST(FakeClock, SleepResumesWhenTheClockPassesItsDelay)
{
    test::FakeClock clock;
    bool woke = false;
    auto sleeper = sleepThenSet(clock, 60s, woke);
    clock.advance(59s);
    EXPECT_FALSE(woke);
    // 59 s and 1 s add up to exactly 60 s, so a sleep that is just due counts as over.
    clock.advance(1s);
    EXPECT_TRUE(test::waitUntil([&] { return woke; }, 1s));
}

TEST(SystemClock, SleepWaitsOnRealTimers)
{
    bool woke = false;
    auto sleeper = sleepThenSet(*Clock::system(), 5ms, woke);
    EXPECT_TRUE(test::waitUntil([&] { return woke; }, 2s));
}

} // namespace
} // namespace vesparo
