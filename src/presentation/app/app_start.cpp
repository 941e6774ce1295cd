#include "presentation/app/app_start.h"

#include "bloc/simple_bloc_observer.h"
#include "core/single_instance.h"
#include "data/services/error_handling_service.h"
#include "di/app_services.h"
#include "di/locator_set_up.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/overlay/overlay_dialogs.h"

#include <QPointer>

namespace vesparo {

namespace {
// Shows errors as the "Error" notice over the main window; before the window exists it shows nothing.
class NoticeErrorPresenter final : public ErrorPresenter {
public:
    void showError(const QString &message) override { showErrorNotice(message); }
};

// The global observer of this run. A new run (the end-to-end tests start several in one process) gets an
// observer over its own services; the previous one goes only once it is no longer the global one.
void observeHolders(const AppServices &services)
{
    static std::unique_ptr<SimpleBlocObserver> current;
    auto next = std::make_unique<SimpleBlocObserver>(services.logService, services.errorHandlingService);
    BlocObserver::setGlobal(next.get());
    current = std::move(next);
}
} // namespace

QCoro::Task<std::unique_ptr<MyApp>> startApplication(std::shared_ptr<SecureStore> secureStore,
                                                     QString startLink)
{
    co_await locatorSetUp(std::move(secureStore));
    // Start-up is the one place that reads the registry; everything below receives its services.
    const AppServices services = AppServices::fromRegistry();
    observeHolders(services);
    PageImageCache::setSharedSource(services.pageImageSource);
    VesparoApplication::setErrorHandler(
        [errors = services.errorHandlingService](std::exception_ptr error) { errors->handleError(error); });
    // The application-wide holders exist before the window, which only reads them.
    auto scope = std::make_shared<AppScope>(services);
    auto window = std::make_unique<MyApp>(std::move(scope));
    // Before the first event reaches the window, so that the router starts there.
    window->openLink(startLink);
    static const auto presenter = std::make_shared<NoticeErrorPresenter>();
    services.errorHandlingService->setPresenter(presenter);
    co_return window;
}

void openHandedOverLinks(SingleInstance &instance, MyApp &window)
{
    instance.setReceiver([target = QPointer<MyApp>(&window)](const QString &link) {
        if (target)
            target->openLink(link);
    });
}

} // namespace vesparo
