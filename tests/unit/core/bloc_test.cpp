/*
 * Drives a small event-to-state holder through its whole life: creation, queued events, handlers
 * that suspend, emitted states, closing and destruction. Events go in through add, are taken up
 * once the event loop turns, reach the coroutine handler, and come out as a state change that the
 * tests count or read. A recording observer, installed globally by the fixture, sees the same path
 * from outside. Because nothing runs inside add itself, the tests spin the loop with waitUntil
 * before they check a result.
 */
#include "core/bloc.h"

#include "support/test_support.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct Step {
    int value = 0;
    int delayMs = 0;
    bool operator==(const Step &) const = default;
};
struct Fail {
    bool operator==(const Fail &) const = default;
};
// Its text form leaves out the code, so a test can tell whether the observer was given toString or
// the raw content.
struct Secret {
    QString code;
    QString toString() const { return u"Secret(code: ***)"_s; }
    bool operator==(const Secret &) const = default;
};
using TestEvent = std::variant<Step, Fail, Secret>;

struct Idle {
    bool operator==(const Idle &) const = default;
};
struct Value {
    int value = 0;
    bool operator==(const Value &) const = default;
};
using TestState = std::variant<Idle, Value>;

class TestBloc final : public Bloc<TestEvent, TestState> {
public:
    // The log is borrowed and may be null. Handlers write to it after they resume, so it must
    // outlive the last running handler, not just the caller's pointer to the bloc.
    explicit TestBloc(EventOrder order = EventOrder::Sequential, std::vector<int> *log = nullptr)
        : Bloc(u"TestBloc"_s, Idle{}, order)
        , m_log(log)
    {}
    int handled = 0;

protected:
    QCoro::Task<> onEvent(TestEvent event) override
    {
        // Thrown inside a coroutine, so the exception travels in the returned task and not out of
        // the call that started the handler.
        if (std::holds_alternative<Fail>(event))
            throw std::runtime_error("handler failed");
        if (const auto *step = std::get_if<Step>(&event)) {
            // A step without a delay never suspends: it counts, logs and emits in one go. Only a
            // positive delay gives other events or a close the chance to come in between.
            if (step->delayMs > 0) {
                QTimer timer;
                timer.start(step->delayMs);
                co_await timer;
            }
            ++handled; // after resuming: under ASan this proves the holder is still alive
            if (m_log)
                m_log->push_back(step->value);
            emit(Value{step->value});
        }
    }

private:
    std::vector<int> *m_log;
};

struct RecordingObserver final : BlocObserver {
    QStringList events;
    QStringList errors;
    int created = 0;
    int closed = 0;
    void onCreate(BlocBase &) override { ++created; }
    void onEvent(BlocBase &, const QString &text) override { events << text; }
    void onError(BlocBase &, std::exception_ptr e) override
    {
        // An exception_ptr cannot be read directly; rethrowing it here is the way to get at its
        // message.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &ex) {
            errors << QString::fromUtf8(ex.what());
        }
    }
    void onClose(BlocBase &) override { ++closed; }
};

class BlocTest : public ::testing::Test {
protected:
    // The observer is a member of the fixture, so TearDown must clear the global pointer before
    // that member is destroyed.
    void SetUp() override { BlocObserver::setGlobal(&observer); }
    void TearDown() override { BlocObserver::setGlobal(nullptr); }
    RecordingObserver observer;
};

TEST_F(BlocTest, AddOnlyQueuesSoASubscriberConnectedAfterCreationSeesEveryState)
{
    auto bloc = TestBloc::create<TestBloc>();
    bloc->add(Step{1});
    // The event loop has not turned since add, so the handler cannot have run yet. That gap is
    // what lets the connection below still catch the first state.
    EXPECT_EQ(bloc->handled, 0) << "add must not run the handler";
    QList<int> seen;
    QObject::connect(bloc.get(), &BlocBase::stateChanged,
                     [&] { seen << std::get<Value>(bloc->state()).value; });
    ASSERT_TRUE(test::waitUntil([&] { return bloc->handled == 1; }));
    EXPECT_EQ(seen, QList<int>{1});
    EXPECT_EQ(observer.created, 1);
}

TEST_F(BlocTest, SequentialRunsOneHandlerAtATimeInArrivalOrder)
{
    std::vector<int> log;
    auto bloc = TestBloc::create<TestBloc>(EventOrder::Sequential, &log);
    // If the handlers overlapped, the delays of 30, 0 and 10 ms would log 2, 3, 1. Arrival order
    // in the log shows that each one waited for the one before.
    bloc->add(Step{1, 30});
    bloc->add(Step{2, 0});
    bloc->add(Step{3, 10});
    ASSERT_TRUE(test::waitUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(BlocTest, ConcurrentStartsEachHandlerAsItsEventArrives)
{
    std::vector<int> log;
    auto bloc = TestBloc::create<TestBloc>(EventOrder::Concurrent, &log);
    // The first handler sleeps 60 ms while the second finishes without suspending, so the later
    // event is logged first.
    bloc->add(Step{1, 60});
    bloc->add(Step{2, 0});
    ASSERT_TRUE(test::waitUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST_F(BlocTest, EqualStatesAreNotEmittedTwice)
{
    auto bloc = TestBloc::create<TestBloc>();
    int emissions = 0;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++emissions; });
    // A state is compared with the current one, not with all earlier ones: 5 emits, 5 is dropped,
    // 6 emits, 6 is dropped, and 5 emits again, which makes three.
    for (int v : {5, 5, 6, 6, 5})
        bloc->add(Step{v});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->handled == 5; }));
    EXPECT_EQ(emissions, 3);
}

TEST_F(BlocTest, NothingIsEmittedOrHandledAfterClose)
{
    auto bloc = TestBloc::create<TestBloc>();
    int emissions = 0;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++emissions; });
    bloc->add(Step{1, 20});
    bloc->add(Step{2});
    // One recorded event means that the first step has been taken up and waits on its 20 ms timer,
    // while the second is still queued. Closing earlier would test a different case.
    ASSERT_TRUE(test::waitUntil([&] { return observer.events.size() == 1; }));
    bloc->close();
    bloc->add(Step{3});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); })) << "the running handler finishes";
    // The first step still calls emit when it resumes after the close, and that call must not
    // reach subscribers.
    EXPECT_EQ(emissions, 0);
    EXPECT_EQ(bloc->handled, 1) << "the running handler finishes; queued and later events are dropped";
    EXPECT_EQ(observer.closed, 1);
}

TEST_F(BlocTest, HandlerResumingAfterItsOwnerLetGoTouchesNoFreedMemory)
{
    // Declared outside the inner block because the handler writes to it after the block has ended.
    std::vector<int> log;
    std::weak_ptr<TestBloc> weak;
    {
        auto bloc = TestBloc::create<TestBloc>(EventOrder::Sequential, &log);
        weak = bloc;
        bloc->add(Step{7, 20});
        ASSERT_TRUE(test::waitUntil([&] { return observer.events.size() == 1; }));
        bloc->close();
    } // the owner's last reference goes here, while the handler is suspended
    EXPECT_FALSE(weak.expired()) << "the running handler keeps its holder alive";
    ASSERT_TRUE(test::waitUntil([&] { return weak.expired(); }));
    EXPECT_EQ(log, std::vector<int>{7});
}

TEST_F(BlocTest, HolderDroppedBeforeItsFirstEventRanIsFreedQuietly)
{
    std::weak_ptr<TestBloc> weak;
    {
        auto bloc = TestBloc::create<TestBloc>();
        weak = bloc;
        bloc->add(Step{1});
    }
    // Checked before the loop turns again: a queued event alone must not keep the holder alive,
    // unlike a handler that is already running.
    EXPECT_TRUE(weak.expired());
    // Asserts that nothing happens: no event is handled once the holder is gone.
    test::processEventsFor(20ms);
    EXPECT_TRUE(observer.events.isEmpty());
}

TEST_F(BlocTest, UncaughtHandlerExceptionReachesTheObserverAndTheQueueGoesOn)
{
    auto bloc = TestBloc::create<TestBloc>();
    // The failing event goes first, so the step after it can only be handled if the queue survives
    // the exception. Fail never raises the handled count, hence the wait for 1.
    bloc->add(Fail{});
    bloc->add(Step{4});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->handled == 1; }));
    EXPECT_EQ(observer.errors, QStringList{u"handler failed"_s});
}

TEST_F(BlocTest, ObserverSeesTheMaskedTextFormOfEvents)
{
    auto bloc = TestBloc::create<TestBloc>();
    bloc->add(Secret{u"123456"_s});
    // The handler ignores this kind of event and leaves the handled count at 0, so the observer's
    // list is what the test waits on.
    ASSERT_TRUE(test::waitUntil([&] { return !observer.events.isEmpty(); }));
    EXPECT_EQ(observer.events.first(), u"Secret(code: ***)"_s);
    EXPECT_FALSE(observer.events.first().contains(u"123456"_s));
}

} // namespace
} // namespace vesparo
