#include "presentation/app/app_start.h"

#include "bloc/simple_bloc_observer.h"
#include "data/services/error_handling_service.h"
#include "di/locator.h"
#include "di/locator_set_up.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"

namespace vesparo {

QCoro::Task<std::unique_ptr<MyApp>> startApplication() {
    co_await locatorSetUp();
    static SimpleBlocObserver observer;
    BlocObserver::setGlobal(&observer);
    VesparoApplication::setErrorHandler([](std::exception_ptr error) {
        if (auto errors = Locator::tryGet<ErrorHandlingService>())
            errors->handleError(error);
    });
    auto window = std::make_unique<MyApp>();
    co_return window;
}

} // namespace vesparo
