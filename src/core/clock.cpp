/*
 * Supplies the real clock, with timers that wrap QTimer, and the coroutine sleep shared by all
 * clocks. Since sleep() gets its timer from the virtual createTimer(), it follows whichever clock
 * it is called on.
 */
#include "core/clock.h"

#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace vesparo {

namespace {
class SystemTimer final : public ClockTimer {
public:
    SystemTimer()
    {
        // Qt's default coarse timers may be off by about 5 percent; precise ones aim at the
        // millisecond.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void start(std::chrono::milliseconds interval, bool singleShot) override
    {
        m_timer.setSingleShot(singleShot);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<ClockTimer> createTimer() override { return std::make_unique<SystemTimer>(); }
};
} // namespace

std::shared_ptr<Clock> Clock::system()
{
    static auto clock = std::make_shared<SystemClock>();
    return clock;
}

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay)
{
    // Lives in the coroutine's frame, so it outlasts the wait and is destroyed once the sleep
    // ends.
    auto timer = createTimer();
    timer->start(delay, true);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

} // namespace vesparo
