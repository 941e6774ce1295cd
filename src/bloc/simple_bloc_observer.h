#pragma once

#include "core/bloc_observer.h"

#include <memory>

namespace vesparo {

class ErrorHandlingService;
class LogService;

// The global observer of every state holder: logs creation, events (in their masked text form) and
// closing; logs errors and hands them to `ErrorHandlingService`, which shows HTTP failures and thrown
// texts once the window can show dialogs.
class SimpleBlocObserver final : public BlocObserver {
public:
    SimpleBlocObserver(std::shared_ptr<LogService> log, std::shared_ptr<ErrorHandlingService> errors);

    void onCreate(BlocBase &bloc) override;
    void onEvent(BlocBase &bloc, const QString &eventText) override;
    void onError(BlocBase &bloc, std::exception_ptr error) override;
    void onClose(BlocBase &bloc) override;

private:
    std::shared_ptr<LogService> m_log;
    std::shared_ptr<ErrorHandlingService> m_errors;
};

} // namespace vesparo
