#include "di/locator_set_up.h"

#include "data/datasources/local/keychain_secure_store.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/services/dio_service.h"
#include "data/services/error_handling_service.h"
#include "data/services/firebase_service.h"
#include "data/services/log_service.h"
#include "data/services/phone_validation_service.h"
#include "di/locator.h"

#include <QCoreApplication>

namespace vesparo {

namespace {
// The identity client with its stored session loaded.
QCoro::Task<std::shared_ptr<FirebaseProvider>>
startFirebaseProvider(std::shared_ptr<SecureStorageProvider> storage,
                      std::shared_ptr<SharedPreferencesProvider> preferences, std::shared_ptr<LogService> log)
{
    auto provider =
        std::make_shared<FirebaseProvider>(std::move(storage), std::move(preferences), std::move(log));
    co_await provider->init();
    co_return provider;
}
} // namespace

QCoro::Task<> locatorSetUp(std::shared_ptr<SecureStore> secureStore)
{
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
    Locator::registerSingletonAsync<FirebaseService>(&FirebaseService::create);
    Locator::registerSingletonAsync<FirebaseProvider>(
        [storage, preferences, log] { return startFirebaseProvider(storage, preferences, log); });
    // The HTTP clients take their token from the identity client, so they wait for it to be ready.
    co_await Locator::allReady();

    auto dio = std::make_shared<DioService>(log);
    dio->initDios(Locator::get<FirebaseProvider>());
    Locator::registerSingleton(dio);
    auto api = std::make_shared<ApiProviderImpl>(dio);
    Locator::registerSingletonAs<ApiProvider>(api);
    Locator::registerSingleton(std::make_shared<PhoneValidationService>(api));
}

} // namespace vesparo
