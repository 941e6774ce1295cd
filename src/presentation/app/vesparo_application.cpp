/*
 * Wraps Qt's event delivery so that an exception from an event handler is reported to one
 * process-wide function instead of unwinding through the event loop.
 */
#include "presentation/app/vesparo_application.h"

#include <QDebug>

namespace vesparo {

namespace {
std::function<void(std::exception_ptr)> &handler()
{
    static std::function<void(std::exception_ptr)> h;
    return h;
}
} // namespace

VesparoApplication::VesparoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool VesparoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportError(std::current_exception());
    }
    // After an exception the event counts as not handled, and the loop goes on.
    return false;
}

void VesparoApplication::setErrorHandler(std::function<void(std::exception_ptr)> h)
{
    handler() = std::move(h);
}

void VesparoApplication::reportError(std::exception_ptr error)
{
    try {
        // Rethrowing is how the stored exception's type and text are reached.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qCritical().noquote() << "Unhandled exception:" << e.what();
    } catch (...) {
        qCritical().noquote() << "Unhandled exception of unknown type";
    }
    if (handler())
        handler()(error);
}

} // namespace vesparo
