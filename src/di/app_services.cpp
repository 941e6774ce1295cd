/*
 * Gathers the shared services from the registry into one plain struct, so code below receives them
 * as fields. The registry must be filled and its asynchronous entries finished first, because a
 * lookup throws for an entry that is absent or not ready.
 */
#include "di/app_services.h"

#include "core/app_config.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/services/error_handling_service.h"
#include "data/services/http_page_image_source.h"
#include "data/services/log_service.h"
#include "data/services/phone_validation_service.h"
#include "di/locator.h"
#include "domain/sources/page_image_source.h"

namespace vesparo {

AppServices AppServices::fromRegistry(std::shared_ptr<Clock> clock)
{
    // Braced initializers run in order, so the first failing lookup decides which error is thrown.
    // The page-image fallback is not registered: two calls without a registered source build two
    // separate ones.
    return AppServices{
        .clock = std::move(clock),
        .logService = Locator::get<LogService>(),
        .errorHandlingService = Locator::get<ErrorHandlingService>(),
        .sharedPreferencesProvider = Locator::get<SharedPreferencesProvider>(),
        .firebaseProvider = Locator::get<FirebaseProvider>(),
        .phoneValidationService = Locator::get<PhoneValidationService>(),
        .apiProvider = Locator::get<ApiProvider>(),
        // A registry set up by hand (a test's) has no page-image source: the standard one serves it.
        .pageImageSource =
            Locator::isRegistered<PageImageSource>()
                ? Locator::get<PageImageSource>()
                : std::make_shared<HttpPageImageSource>(AppConfig::instance().pageImageConnectTimeout(),
                                                        AppConfig::instance().pageImageReceiveTimeout()),
    };
}

} // namespace vesparo
