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

QCoro::Task<> locatorSetUp(std::shared_ptr<SecureStore> secureStore)
{
    Locator::registerSingleton(std::make_shared<LogService>());
    Locator::registerSingleton(std::make_shared<ErrorHandlingService>());
    Locator::registerSingleton(PhoneValidationService::instance());
    // The preferences load when their store is created.
    Locator::registerSingleton(std::make_shared<SharedPreferencesProvider>());
    // Entries are filed under the application's name, so a test run never meets the real session.
    if (!secureStore)
        secureStore = std::make_shared<KeychainSecureStore>(QCoreApplication::applicationName());
    Locator::registerSingleton(std::make_shared<SecureStorageProvider>(std::move(secureStore)));
    Locator::registerSingletonAsync<FirebaseService>(&FirebaseService::create);
    Locator::registerSingletonAsync<FirebaseProvider>(&FirebaseProvider::create);
    auto dio = std::make_shared<DioService>();
    dio->initDios();
    Locator::registerSingleton(dio);
    Locator::registerSingletonAs<ApiProvider>(std::make_shared<ApiProviderImpl>(dio));
    co_await Locator::allReady();
}

} // namespace vesparo
