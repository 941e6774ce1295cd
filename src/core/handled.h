#pragma once

#include <qcoro/qcorotask.h>

namespace vesparo {

// The task of an event handler that finished without waiting, for dispatch tables whose other entries
// await: every entry of a `std::visit` over an event returns a task.
inline QCoro::Task<> handled() { co_return; }

} // namespace vesparo
