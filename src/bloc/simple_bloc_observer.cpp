#include "bloc/simple_bloc_observer.h"

#include "core/bloc.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"
#include "di/locator.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
void info(const QString &message)
{
    if (auto log = Locator::tryGet<LogService>())
        log->infoLog(message);
}
} // namespace

void SimpleBlocObserver::onCreate(BlocBase &bloc) { info(u"onCreate: "_s + bloc.name()); }

void SimpleBlocObserver::onEvent(BlocBase &bloc, const QString &eventText)
{
    info(u"onEvent "_s + eventText + u", name: "_s + bloc.name());
}

void SimpleBlocObserver::onError(BlocBase &bloc, std::exception_ptr error)
{
    if (auto log = Locator::tryGet<LogService>())
        log->errorLog(u"onError: "_s + bloc.name(), error);
    if (auto errors = Locator::tryGet<ErrorHandlingService>())
        errors->handleError(error);
}

void SimpleBlocObserver::onClose(BlocBase &bloc) { info(u"onClose: "_s + bloc.name()); }

} // namespace vesparo
