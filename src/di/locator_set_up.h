#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class SecureStore;

// Fills the service registry in its fixed order and completes when every service is ready.
// Throws on the first failing step.
// `secureStore` replaces the platform keychain (for end-to-end runs and measurements).
QCoro::Task<> locatorSetUp(std::shared_ptr<SecureStore> secureStore = nullptr);

} // namespace vesparo
