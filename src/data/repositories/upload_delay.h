#pragma once

#include "core/clock.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace vesparo {

// The waits of an upload (between a part's attempts, before completing, before a zip's contents show),
// in one injectable place so that tests never sleep.
class UploadDelay {
public:
    virtual ~UploadDelay() = default;
    virtual QCoro::Task<> wait(std::chrono::milliseconds delay) = 0;

    // Waits on `clock`'s time.
    static std::shared_ptr<UploadDelay> on(std::shared_ptr<Clock> clock);
};

} // namespace vesparo
