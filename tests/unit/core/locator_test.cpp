/*
 * Exercises a process-wide registry that hands out shared services by type. Ready objects are
 * registered directly, others through a coroutine factory that allReady waits for. Registrations
 * are static state shared by the tests, so the fixture clears them before and after each one.
 */
#include "di/locator.h"

#include "support/test_support.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace vesparo {
namespace {

struct ServiceA {
    int value = 1;
};
struct ServiceB {
    int value = 2;
};
struct Interface {
    virtual ~Interface() = default;
    virtual int answer() const = 0;
};
struct Impl final : Interface {
    int answer() const override { return 42; }
};

class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override { Locator::reset(); }
    void TearDown() override { Locator::reset(); }
};

// Suspends for the given time before it delivers, which leaves the test a window in which the
// service is registered but not yet there.
QCoro::Task<std::shared_ptr<ServiceB>> slowB(int delayMs)
{
    QTimer timer;
    timer.start(delayMs);
    co_await timer;
    co_return std::make_shared<ServiceB>();
}

TEST_F(LocatorTest, SingletonsAreFoundByTypeAndInterface)
{
    auto a = std::make_shared<ServiceA>();
    Locator::registerSingleton(a);
    Locator::registerSingletonAs<Interface>(std::make_shared<Impl>());
    // Compares pointers: the registry must hand back the very object it was given, not a copy.
    EXPECT_EQ(Locator::get<ServiceA>(), a);
    EXPECT_EQ(Locator::get<Interface>()->answer(), 42);
    EXPECT_THROW(Locator::get<ServiceB>(), LocatorError);
    EXPECT_EQ(Locator::tryGet<ServiceB>(), nullptr);
    // A second registration of the same type is refused and does not replace the first.
    EXPECT_THROW(Locator::registerSingleton(std::make_shared<ServiceA>()), LocatorError);
}

TEST_F(LocatorTest, AsyncSingletonIsNotReadyUntilItsFactoryCompletes)
{
    Locator::registerSingletonAsync<ServiceB>([] { return slowB(20); });
    EXPECT_TRUE(Locator::isRegistered<ServiceB>());
    // Registered and ready are separate states: the type is known at this point, yet get throws
    // until the factory has finished.
    EXPECT_THROW(Locator::get<ServiceB>(), LocatorError);
    test::await(Locator::allReady());
    EXPECT_EQ(Locator::get<ServiceB>()->value, 2);
}

TEST_F(LocatorTest, AllReadyRethrowsAFailedFactory)
{
    Locator::registerSingletonAsync<ServiceB>([]() -> QCoro::Task<std::shared_ptr<ServiceB>> {
        // Suspending first makes the failure arrive later from the event loop, so allReady has to
        // carry it to its caller.
        co_await slowB(5);
        throw std::runtime_error("store unreadable");
    });
    try {
        test::await(Locator::allReady());
        FAIL() << "allReady must fail";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "store unreadable");
    }
}

TEST_F(LocatorTest, AllReadyWithNothingPendingCompletesAtOnce)
{
    Locator::registerSingleton(std::make_shared<ServiceA>());
    test::await(Locator::allReady());
    SUCCEED();
}

} // namespace
} // namespace vesparo
