/*
 * Handles visitor events by changing the held invitation or visitor id and announcing the result
 * as a freshly stamped updated state. onEvent passes each event to one handler and turns an
 * exception that escapes it into an error state. An invitation must be bound before it can be
 * acquired, since acquireEmail sends the token that bindShareLink stored. Campaign values are not
 * held here but passed to the identity provider.
 */
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"

#include "core/handled.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/text_form.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/bind_email_repository.h"
#include "data/services/log_service.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString GetBoundEmailByTokenEvent::toString() const
{
    return textForm(u"GetBoundEmailByTokenEvent", {{u"token", masked(token)}});
}

BindVisitorInfoBloc::BindVisitorInfoBloc(std::shared_ptr<BindEmailRepository> repository,
                                         std::shared_ptr<FirebaseProvider> identity,
                                         std::shared_ptr<SharedPreferencesProvider> preferences,
                                         std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock)
    : Bloc(u"BindVisitorInfoBloc"_s, BindVisitorInfoInitial{})
    , m_repository(std::move(repository))
    , m_identity(std::move(identity))
    , m_preferences(std::move(preferences))
    , m_log(std::move(log))
    , m_clock(std::move(clock))
{}

void BindVisitorInfoBloc::info(const QString &line) const { m_log->infoLog(line); }

QCoro::Task<> BindVisitorInfoBloc::onEvent(BindVisitorInfoEvent event)
{
    // Copied before the handler runs, because the handlers' own emissions replace the current
    // state. The copy lives in this coroutine's frame, so cacheUtmParameters can refer to it until
    // its task ends.
    const BindVisitorInfoState arrival = state();
    try {
        const auto handlers = Overloaded{
            [this](GetBoundEmailByTokenEvent e) { return bindShareLink(std::move(e.token)); },
            [this](CacheVisitorIdEvent e) {
                m_visitorId = std::move(e.visitorId);
                emitUpdated(false);
                return handled();
            },
            [&](CacheUtmParametersEvent e) { return cacheUtmParameters(std::move(e.parameters), arrival); },
            [this](AcquireEmailEvent) { return acquireEmail(); },
            [this](ClearVisitorInfoButKeepUtmEvent) {
                clearVisitorInfo();
                return handled();
            },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        // Listeners get the error first and then, if an updated state was current on arrival, its
        // data again under a new timestamp, so the error does not remain the current state.
        emit(BindVisitorInfoErrorState{std::current_exception()});
        if (auto *before = std::get_if<BindVisitorInfoUpdatedState>(&arrival)) {
            auto again = *before;
            again.timestamp = nextTimestamp();
            emit(std::move(again));
        }
    }
}

QCoro::Task<> BindVisitorInfoBloc::bindShareLink(QString token)
{
    // Fetched before anything is replaced: a bad link keeps the invitation held before.
    auto details = co_await m_repository->getShareLinkInfoByToken(token);
    m_details = std::move(details);
    m_token = std::move(token);
    emitUpdated(false);
}

QCoro::Task<> BindVisitorInfoBloc::cacheUtmParameters(UtmParameters parameters,
                                                      const BindVisitorInfoState &arrival)
{
    try {
        co_await m_identity->storeAndSetUtmParameters(std::move(parameters));
    } catch (...) {
        // A failed store is logged and ends here, without an error state for the listeners.
        info(u"Failed to cache UTM parameters: "_s + LogService::describe(std::current_exception()));
        co_return;
    }
    // Carries the acquired flag over, since a plain emitUpdated(false) would show an attached
    // invitation as open again. With no invitation, visitor id or acquired flag to show, no state
    // is emitted.
    const auto *before = std::get_if<BindVisitorInfoUpdatedState>(&arrival);
    if (m_details || m_visitorId || (before && before->acquired))
        emitUpdated(before && before->acquired);
}

QCoro::Task<> BindVisitorInfoBloc::acquireEmail()
{
    if (!m_token)
        co_return;
    // Nothing sent means nothing acquired: without a signed-in user the invitation is still open.
    const QString token = *m_token;
    const bool acquired = co_await m_repository->acquireEmail(token);
    // Thrown so that onEvent reports it; the acquired state is emitted only after the repository
    // has answered true.
    if (!acquired)
        throw MessageError(u"Failed to acquire email"_s);
    emitUpdated(true);
}

void BindVisitorInfoBloc::clearVisitorInfo()
{
    m_details.reset();
    m_token.reset();
    m_visitorId.reset();
    info(u"Cleared visitor info but preserved UTM parameters in storage: "_s +
         m_preferences->getUtmParameters().toString());
    emitUpdated(false);
}

void BindVisitorInfoBloc::emitUpdated(bool acquired)
{
    emit(BindVisitorInfoUpdatedState{m_details, acquired, m_visitorId, nextTimestamp()});
}

QDateTime BindVisitorInfoBloc::nextTimestamp()
{
    // Two emissions within one millisecond would compare equal and the second would be lost.
    QDateTime now = m_clock->now();
    // A clock that stands still or runs backwards is overruled: with 500 ms as the last stamp and
    // 500 or 430 from the clock, the result is 501, and the next such call gives 502.
    if (m_lastTimestamp.isValid() && now <= m_lastTimestamp)
        now = m_lastTimestamp.addMSecs(1);
    m_lastTimestamp = now;
    return now;
}

} // namespace vesparo
