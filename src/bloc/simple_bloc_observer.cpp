/*
 * Turns the callbacks of state holders into log lines that carry the holder's name, and passes
 * failures on to the error handling as well.
 */
#include "bloc/simple_bloc_observer.h"

#include "core/bloc.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

SimpleBlocObserver::SimpleBlocObserver(std::shared_ptr<LogService> log,
                                       std::shared_ptr<ErrorHandlingService> errors)
    : m_log(std::move(log))
    , m_errors(std::move(errors))
{
    // Without either, a holder's failure would vanish without a trace.
    if (!m_log || !m_errors)
        throw std::invalid_argument("SimpleBlocObserver needs the log and the error handling");
}

void SimpleBlocObserver::onCreate(BlocBase &bloc) { m_log->infoLog(u"onCreate: "_s + bloc.name()); }

void SimpleBlocObserver::onEvent(BlocBase &bloc, const QString &eventText)
{
    // The text is logged exactly as handed in, so secrets must already be masked in the event's
    // own text form.
    m_log->infoLog(u"onEvent "_s + eventText + u", name: "_s + bloc.name());
}

void SimpleBlocObserver::onError(BlocBase &bloc, std::exception_ptr error)
{
    // Logging comes first, so the failure is on record even if `handleError` throws.
    m_log->errorLog(u"onError: "_s + bloc.name(), error);
    m_errors->handleError(error);
}

void SimpleBlocObserver::onClose(BlocBase &bloc) { m_log->infoLog(u"onClose: "_s + bloc.name()); }

} // namespace vesparo
