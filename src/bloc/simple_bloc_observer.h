#pragma once

#include "core/bloc_observer.h"

namespace vesparo {

// The global observer of every state holder: logs creation, events (in their masked text form) and
// closing; logs errors and hands them to `ErrorHandlingService`, which shows HTTP failures and thrown
// texts once the window can show dialogs.
class SimpleBlocObserver final : public BlocObserver {
public:
    void onCreate(BlocBase &bloc) override;
    void onEvent(BlocBase &bloc, const QString &eventText) override;
    void onError(BlocBase &bloc, std::exception_ptr error) override;
    void onClose(BlocBase &bloc) override;
};

} // namespace vesparo
