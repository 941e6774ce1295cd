#include "bloc/auth/auth_bloc.h"

#include "core/handled.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/text_form.h"
#include "data/repositories/auth_repository.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString VerifyPhoneEvent::toString() const
{
    return textForm(u"VerifyPhoneEvent",
                    {{u"smsCode", masked(smsCode)}, {u"sessionInfo", masked(sessionInfo)}});
}

namespace {
// Start-up does not wait for the stale session to be wiped; a failure there is only logged.
QCoro::Task<> logoutInBackground(std::shared_ptr<AuthRepository> repository, std::shared_ptr<LogService> log)
{
    try {
        co_await repository->logout();
    } catch (...) {
        log->errorLog(u"Start-up sign-out failed"_s, std::current_exception());
    }
}
} // namespace

AuthBloc::AuthBloc(std::shared_ptr<AuthRepository> repository, std::shared_ptr<LogService> log)
    : Bloc(u"AuthBloc"_s, AuthInitial{})
    , m_repository(std::move(repository))
    , m_log(std::move(log))
{
    m_repository->onSessionExpired(this, [this] { add(SessionExpiredEvent{}); });
}

QCoro::Task<> AuthBloc::onEvent(AuthEvent event)
{
    const AuthState arrival = state();
    try {
        const auto handlers = Overloaded{
            [this](CheckAutoLogInEvent) { return checkAutoLogIn(); },
            [this](SignInWithPhoneNumberEvent e) { return signInWithPhoneNumber(std::move(e)); },
            [this](VerifyPhoneEvent e) { return verifyPhone(std::move(e)); },
            [this](CompleteUserSettingsLoadingEvent) {
                completeUserSettingsLoading();
                return handled();
            },
            [this](SessionExpiredEvent) { return sessionExpired(); },
            [this](LogoutEvent) { return logout(); },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        fail(arrival, std::current_exception());
    }
}

QCoro::Task<> AuthBloc::checkAutoLogIn()
{
    if (const auto userId = m_repository->getCurrentUserId()) {
        co_await m_repository->setAnalyticsUser();
        emit(AuthLoggedInState{*userId, false});
        co_return;
    }
    logoutInBackground(m_repository, m_log);
    emit(AuthLoggedOutState{true});
}

QCoro::Task<> AuthBloc::signInWithPhoneNumber(SignInWithPhoneNumberEvent event)
{
    emit(AuthLoggingInState{true, std::nullopt, std::nullopt});
    if (!event.skipCheck)
        co_await m_repository->ensurePhoneNumberValid(event.phoneNumber);
    const QString sessionInfo = co_await m_repository->sendPhoneVerificationCodeRest(event.phoneNumber);
    emit(AuthLoggingInState{false, sessionInfo, std::nullopt});
}

QCoro::Task<> AuthBloc::verifyPhone(VerifyPhoneEvent event)
{
    emit(AuthLoadingState{});
    if (!event.sessionInfo)
        throw MessageError(u"Login failed. Please try again."_s);
    const bool signedIn = co_await m_repository->signInWithPhoneNumberRest(event.smsCode, *event.sessionInfo);
    if (!signedIn)
        throw MessageError(u"Login failed. Please try again."_s);
    const auto userId = m_repository->getCurrentUserId();
    if (!userId)
        throw MessageError(u"Login failed. Please try again."_s);
    co_await m_repository->setAnalyticsUser();
    emit(AuthLoggedInState{*userId, false});
}

void AuthBloc::completeUserSettingsLoading()
{
    // Only a sign-in that is still waiting for its settings completes: a sign-out queued before this
    // event must not turn into a signed-in state without a session.
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&state());
    if (!loggedIn || loggedIn->isUserSettingsLoaded)
        return;
    const auto userId = m_repository->getCurrentUserId();
    if (!userId)
        return;
    emit(AuthLoggedInState{*userId, true});
}

QCoro::Task<> AuthBloc::logout()
{
    emit(AuthLoadingState{});
    // Named first: GCC 12 destroys a braced temporary inside a `co_await` expression twice.
    QCoro::Task<> ending = endSession(AuthLoggedOutState{false});
    co_await std::move(ending);
}

QCoro::Task<> AuthBloc::endSession(AuthLoggedOutState signedOut)
{
    // The session leaves memory as the delete starts. The signed-out state goes out at once, so that the
    // screens drop the user's data, uploads and chats now, not after a keyring that may take its time or
    // fail; the store's outcome follows.
    QCoro::Task<> removing = m_repository->logout();
    co_await m_repository->clearAnalyticsUser();
    emit(signedOut);
    std::exception_ptr failure;
    try {
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    m_log->errorLog(u"The stored session was not removed at sign-out"_s, failure);
    signedOut.storeProblem = ErrorHandlingService().getErrorMsg(failure);
    emit(signedOut);
}

QCoro::Task<> AuthBloc::sessionExpired()
{
    // Only a user who is still signed in here is signed out and told; after a sign-out, or once someone
    // has signed in again, the refused session is nobody's any more.
    if (!std::holds_alternative<AuthLoggedInState>(state()) || m_repository->isLoggedIn())
        co_return;
    emit(AuthLoadingState{});
    // The session is gone from memory already; a store that cannot delete it now must not keep the
    // screens on a user who no longer exists.
    QCoro::Task<> ending = endSession(AuthLoggedOutState{false, true});
    co_await std::move(ending);
}

void AuthBloc::fail(const AuthState &arrival, std::exception_ptr error)
{
    if (std::holds_alternative<AuthLoggingInState>(arrival)) {
        emit(AuthLoggingInState{false, std::nullopt, ErrorHandlingService().getErrorMsg(error)});
        return;
    }
    emit(AuthInitial{std::move(error)});
}

} // namespace vesparo
