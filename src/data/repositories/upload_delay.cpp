#include "data/repositories/upload_delay.h"

namespace vesparo {

namespace {

class ClockDelay final : public UploadDelay {
public:
    explicit ClockDelay(std::shared_ptr<Clock> clock)
        : m_clock(std::move(clock))
    {}
    QCoro::Task<> wait(std::chrono::milliseconds delay) override
    {
        // The clock outlives the wait even if this delay is dropped meanwhile.
        std::shared_ptr<Clock> clock = m_clock;
        co_await clock->sleep(delay);
    }

private:
    std::shared_ptr<Clock> m_clock;
};

} // namespace

std::shared_ptr<UploadDelay> UploadDelay::on(std::shared_ptr<Clock> clock)
{
    return std::make_shared<ClockDelay>(std::move(clock));
}

} // namespace vesparo
