#pragma once

#include <QDateTime>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace vesparo {

// A timer made by a `Clock`: real under the system clock, moved by hand under the fake one.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    virtual void start(std::chrono::milliseconds interval, bool singleShot) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

// Time and timers in one injectable place, so that timers of seconds to minutes are tested without
// sleeping. Every class that reads the time or waits takes a `Clock` (default: `Clock::system()`).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    // Resumes after `delay` on this clock's time.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);

    static std::shared_ptr<Clock> system();
};

} // namespace vesparo
