#include "presentation/app/app_start.h"

#include "bloc/simple_bloc_observer.h"
#include "data/services/error_handling_service.h"
#include "di/locator.h"
#include "di/locator_set_up.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"
#include "presentation/overlay/overlay_dialogs.h"

namespace vesparo {

namespace {
// Shows errors as the "Error" notice over the main window; before the window exists it shows nothing.
class NoticeErrorPresenter final : public ErrorPresenter {
public:
    void showError(const QString &message) override { showErrorNotice(message); }
};
} // namespace

QCoro::Task<std::unique_ptr<MyApp>> startApplication(std::shared_ptr<SecureStore> secureStore)
{
    co_await locatorSetUp(std::move(secureStore));
    static SimpleBlocObserver observer;
    BlocObserver::setGlobal(&observer);
    VesparoApplication::setErrorHandler([](std::exception_ptr error) {
        if (auto errors = Locator::tryGet<ErrorHandlingService>())
            errors->handleError(error);
    });
    // The application-wide holders exist before the window, which only reads them.
    auto scope = std::make_shared<AppScope>();
    auto window = std::make_unique<MyApp>(std::move(scope));
    static const auto presenter = std::make_shared<NoticeErrorPresenter>();
    if (auto errors = Locator::tryGet<ErrorHandlingService>())
        errors->setPresenter(presenter);
    co_return window;
}

} // namespace vesparo
