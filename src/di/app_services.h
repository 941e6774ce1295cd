#pragma once

#include "core/clock.h"

#include <memory>

namespace vesparo {

class ApiProvider;
class ErrorHandlingService;
class FirebaseProvider;
class LogService;
class PageImageSource;
class PhoneValidationService;
class SharedPreferencesProvider;

// The process-wide services that the application scope hands to its repositories and state holders.
// Read from the registry once, at a composition root; nothing below that root looks them up again.
struct AppServices {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<LogService> logService;
    std::shared_ptr<ErrorHandlingService> errorHandlingService;
    std::shared_ptr<SharedPreferencesProvider> sharedPreferencesProvider;
    std::shared_ptr<FirebaseProvider> firebaseProvider;
    std::shared_ptr<PhoneValidationService> phoneValidationService;
    std::shared_ptr<ApiProvider> apiProvider;
    // Where the source-file viewers take page images from.
    std::shared_ptr<PageImageSource> pageImageSource;

    // Every service from the registry; throws `LocatorError` naming the first one that is missing.
    static AppServices fromRegistry(std::shared_ptr<Clock> clock = Clock::system());
};

} // namespace vesparo
