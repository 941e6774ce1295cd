#pragma once

#include <qcoro/qcorotask.h>

namespace vesparo {

// Fills the service registry in its fixed order and completes when every service is ready.
// Throws on the first failing step.
QCoro::Task<> locatorSetUp();

} // namespace vesparo
