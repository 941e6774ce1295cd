#include "core/async_mutex.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vesparo {

void AsyncMutex::unlock(std::shared_ptr<State> state)
{
    if (state->waiters.empty()) {
        state->locked = false;
        return;
    }
    // The lock passes straight to the next waiter: it stays taken, so nobody can jump the queue.
    const auto next = state->waiters.front();
    state->waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next, state] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace vesparo
