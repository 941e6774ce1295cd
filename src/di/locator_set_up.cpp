#include "di/locator_set_up.h"

#include "di/locator.h"

namespace vesparo {

QCoro::Task<> locatorSetUp()
{
    co_await Locator::allReady();
}

} // namespace vesparo
