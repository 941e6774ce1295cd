#include "presentation/app/app_start.h"

#include "di/locator_set_up.h"
#include "presentation/app/my_app.h"

namespace vesparo {

QCoro::Task<std::unique_ptr<MyApp>> startApplication()
{
    co_await locatorSetUp();
    auto window = std::make_unique<MyApp>();
    co_return window;
}

} // namespace vesparo
