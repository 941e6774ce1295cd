#pragma once

#include "data/repositories/upload_delay.h"

#include "support/fake_clock.h"

#include <QList>

#include <chrono>
#include <memory>

namespace vesparo::test {

// The uploads' waits, written down. Immediate: every wait returns at once. Held: a wait lasts until the
// test moves this delay's own clock past it (`release`), so a test can act while an upload waits.
class RecordingDelay final : public UploadDelay {
public:
    explicit RecordingDelay(bool held = false)
        : m_held(held)
    {}

    QCoro::Task<> wait(std::chrono::milliseconds delay) override
    {
        waits.append(delay);
        if (!m_held)
            co_return;
        std::shared_ptr<FakeClock> clock = m_clock;
        co_await clock->sleep(delay);
    }

    // Waits still running.
    int pending() const { return m_clock->activeTimers(); }
    // Ends every running wait of at most `upTo`.
    void release(std::chrono::milliseconds upTo = std::chrono::hours(1)) { m_clock->advance(upTo); }
    void setHeld(bool held) { m_held = held; }

    QList<std::chrono::milliseconds> waits;

private:
    bool m_held;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
};

} // namespace vesparo::test
