#pragma once

#include "core/clock.h"

#include <chrono>

namespace vesparo::test {

// The system's time moved on by hand, with real timers: for a holder whose short pauses must pass by
// themselves while a test reads its time far ahead (an answer awaited for minutes).
class ShiftedClock final : public Clock {
public:
    QDateTime now() const override { return Clock::system()->now().addMSecs(m_shift.count()); }
    std::unique_ptr<ClockTimer> createTimer() override { return Clock::system()->createTimer(); }
    void advance(std::chrono::milliseconds by) { m_shift += by; }

private:
    std::chrono::milliseconds m_shift{0};
};

} // namespace vesparo::test
