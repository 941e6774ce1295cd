/*
 * Drives timers by hand: a started timer only records its due time, and advance walks the clock
 * from one due time to the next, emitting timeouts, until none falls due by the target. The caller
 * owns each timer; the clock keeps guarded pointers, which turn null once a timer is deleted.
 */
#include "support/fake_clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace vesparo::test {

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
{}

std::unique_ptr<ClockTimer> FakeClock::createTimer()
{
    auto timer = std::make_unique<FakeTimer>(*this);
    m_timers.append(timer.get());
    return timer;
}

int FakeClock::activeTimers() const
{
    int n = 0;
    for (const auto &t : m_timers)
        n += t && t->isActive();
    return n;
}

bool FakeClock::hasActiveTimer(std::chrono::milliseconds interval) const
{
    return std::any_of(m_timers.cbegin(), m_timers.cend(),
                       [&](const auto &t) { return t && t->isActive() && t->m_interval == interval; });
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const QDateTime target = m_now.addMSecs(by.count());
    for (;;) {
        m_timers.removeIf([](const QPointer<FakeTimer> &t) { return t.isNull(); });
        FakeTimer *next = nullptr;
        // The strict comparison lets the earliest created timer win a tie.
        for (const auto &t : std::as_const(m_timers)) {
            if (t->m_active && t->m_due <= target && (!next || t->m_due < next->m_due))
                next = t;
        }
        if (!next)
            break;
        // State is settled before the emit, so a slot may stop or restart the timer. A 200 ms
        // repeating timer advanced by 500 fires at 200 and 400 and stays due at 600. The 1 ms
        // minimum keeps a zero interval from looping forever.
        m_now = next->m_due;
        if (next->m_singleShot)
            next->m_active = false;
        else
            next->m_due = next->m_due.addMSecs(std::max<qint64>(1, next->m_interval.count()));
        Q_EMIT next->timeout();
        // Let coroutines resumed by the timer run before the next one fires.
        QCoreApplication::processEvents();
    }
    m_now = target;
}

void FakeTimer::start(std::chrono::milliseconds interval, bool singleShot)
{
    m_interval = interval;
    m_singleShot = singleShot;
    m_due = m_clock.now().addMSecs(interval.count());
    m_active = true;
}

} // namespace vesparo::test
