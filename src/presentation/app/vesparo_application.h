#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace vesparo {

// The application-wide error hook: an exception thrown by any event handler is caught here, printed,
// and handed to the error handler once one is installed (which happens when the window exists).
class VesparoApplication final : public QApplication {
    Q_OBJECT
public:
    VesparoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    static void setErrorHandler(std::function<void(std::exception_ptr)> handler);
    // Prints one caught exception and passes it to the handler, if any. Also used by tests.
    static void reportError(std::exception_ptr error);
};

} // namespace vesparo
