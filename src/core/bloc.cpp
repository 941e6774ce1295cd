/*
 * Holds the process-wide observer and the hooks through which state holders report to it. Each
 * hook does nothing while no observer is set.
 */
#include "core/bloc.h"

namespace vesparo {

namespace {
// Not owned: whoever sets it must reset it to null before destroying the observer.
BlocObserver *g_observer = nullptr;
}

BlocObserver *BlocObserver::global() { return g_observer; }
void BlocObserver::setGlobal(BlocObserver *observer) { g_observer = observer; }

BlocBase::BlocBase(QString name)
    : m_name(std::move(name))
{}

BlocBase::~BlocBase() = default;

void BlocBase::markClosed()
{
    // Set before the hook runs, so the observer already sees isClosed() as true.
    m_closed = true;
    if (auto *observer = BlocObserver::global())
        observer->onClose(*this);
}

void BlocBase::reportError(std::exception_ptr error)
{
    if (auto *observer = BlocObserver::global())
        observer->onError(*this, error);
}

void BlocBase::reportEvent(const QString &text)
{
    if (auto *observer = BlocObserver::global())
        observer->onEvent(*this, text);
}

} // namespace vesparo
