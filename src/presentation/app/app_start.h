#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class MyApp;
class SecureStore;

// The start-up sequence after the application object exists: the registry, the state observer,
// the error hook, the application-wide repositories and state holders, then the root window. Shared by
// `main` and the end-to-end tests.
// `secureStore` replaces the platform keychain.
QCoro::Task<std::unique_ptr<MyApp>> startApplication(std::shared_ptr<SecureStore> secureStore = nullptr);

} // namespace vesparo
