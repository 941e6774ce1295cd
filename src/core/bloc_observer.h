#pragma once

#include <QString>
#include <exception>

namespace vesparo {

class BlocBase;

// Sees every state holder's life: creation, each event (as its masked text form), errors and closing.
class BlocObserver {
public:
    virtual ~BlocObserver() = default;
    virtual void onCreate(BlocBase &) {}
    virtual void onEvent(BlocBase &, const QString & /*eventText*/) {}
    virtual void onChange(BlocBase &) {}
    virtual void onError(BlocBase &, std::exception_ptr) {}
    virtual void onClose(BlocBase &) {}

    // The process-wide observer; null means nobody is watching.
    static BlocObserver *global();
    static void setGlobal(BlocObserver *observer);
};

} // namespace vesparo
