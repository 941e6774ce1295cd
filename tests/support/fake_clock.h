#pragma once

#include "core/clock.h"

#include <QList>
#include <QPointer>

namespace vesparo::test {

// A clock that moves only when told. `advance` fires every timer that falls due on the way, in order
// of due time, with `now()` set to each timer's due time as it fires.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::LocalTime));

    QDateTime now() const override { return m_now; }
    std::unique_ptr<ClockTimer> createTimer() override;

    void advance(std::chrono::milliseconds by);
    void set(const QDateTime &now) { m_now = now; }
    int activeTimers() const;
    // Whether a timer started with this interval is running (e.g. a request's receive time-out).
    bool hasActiveTimer(std::chrono::milliseconds interval) const;

private:
    friend class FakeTimer;
    QDateTime m_now;
    QList<QPointer<class FakeTimer>> m_timers;
};

class FakeTimer final : public ClockTimer {
public:
    explicit FakeTimer(FakeClock &clock)
        : m_clock(clock)
    {}
    void start(std::chrono::milliseconds interval, bool singleShot) override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

private:
    friend class FakeClock;
    FakeClock &m_clock;
    std::chrono::milliseconds m_interval{0};
    QDateTime m_due;
    bool m_singleShot = true;
    bool m_active = false;
};

} // namespace vesparo::test
