#include "di/locator_set_up.h"

#include "core/app_config.h"
#include "data/datasources/local/keychain_secure_store.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/services/dio_service.h"
#include "data/services/error_handling_service.h"
#include "data/services/firebase_service.h"
#include "data/services/http_page_image_source.h"
#include "data/services/log_service.h"
#include "data/services/phone_validation_service.h"
#include "di/locator.h"

#include <QCoreApplication>

namespace vesparo {

namespace {
// The identity client with its stored session loaded.
QCoro::Task<std::shared_ptr<FirebaseProvider>>
startFirebaseProvider(std::shared_ptr<SecureStorageProvider> storage,
                      std::shared_ptr<SharedPreferencesProvider> preferences, std::shared_ptr<LogService> log,
                      IdentitySettings settings)
{
    auto provider = std::make_shared<FirebaseProvider>(std::move(storage), std::move(preferences),
                                                       std::move(log), std::move(settings));
    co_await provider->init();
    co_return provider;
}
} // namespace

QCoro::Task<> locatorSetUp(std::shared_ptr<SecureStore> secureStore)
{
    // The one place below start-up that reads the settings: each service receives its own part of them.
    const AppConfig &config = AppConfig::instance();
    auto log = std::make_shared<LogService>();
    Locator::registerSingleton(log);
    Locator::registerSingleton(std::make_shared<ErrorHandlingService>());
    // The preferences load when their store is created.
    auto preferences = std::make_shared<SharedPreferencesProvider>(log);
    Locator::registerSingleton(preferences);
    // Entries are filed under the application's name, so a test run never meets the real session.
    if (!secureStore)
        secureStore = std::make_shared<KeychainSecureStore>(QCoreApplication::applicationName());
    auto storage = std::make_shared<SecureStorageProvider>(std::move(secureStore));
    Locator::registerSingleton(storage);
    Locator::registerSingletonAsync<FirebaseService>(
        [options = EnvironmentFirebaseOptions::currentPlatform(config)] {
            return FirebaseService::create(options);
        });
    Locator::registerSingletonAsync<FirebaseProvider>(
        [storage, preferences, log, identity = IdentitySettings::fromConfig(config)] {
            return startFirebaseProvider(storage, preferences, log, identity);
        });
    // The HTTP clients take their token from the identity client, so they wait for it to be ready.
    co_await Locator::allReady();

    auto dio = std::make_shared<DioService>(log);
    dio->initDios(Locator::get<FirebaseProvider>(), DioSettings::fromConfig(config));
    Locator::registerSingleton(dio);
    auto api = std::make_shared<ApiProviderImpl>(dio, ApiSettings::fromConfig(config));
    Locator::registerSingletonAs<ApiProvider>(api);
    Locator::registerSingleton(std::make_shared<PhoneValidationService>(api));
    Locator::registerSingletonAs<PageImageSource>(std::make_shared<HttpPageImageSource>(
        config.pageImageConnectTimeout(), config.pageImageReceiveTimeout()));
}

} // namespace vesparo
