#pragma once

#include "bloc/auth/auth_event.h"
#include "bloc/auth/auth_state.h"
#include "core/bloc.h"

#include <memory>

namespace vesparo {

class AuthRepository;
class LogService;

// The application-wide sign-in state: phone number and SMS code in, the signed-in user out. Start-up
// sends `CheckAutoLogInEvent` first; a held session signs the user in without the network.
class AuthBloc final : public Bloc<AuthEvent, AuthState> {
public:
    // `log` hears of a failed sign-out at start-up, which nobody waits for.
    AuthBloc(std::shared_ptr<AuthRepository> repository, std::shared_ptr<LogService> log);

protected:
    QCoro::Task<> onEvent(AuthEvent event) override;

private:
    QCoro::Task<> checkAutoLogIn();
    QCoro::Task<> signInWithPhoneNumber(SignInWithPhoneNumberEvent event);
    QCoro::Task<> verifyPhone(VerifyPhoneEvent event);
    void completeUserSettingsLoading();
    QCoro::Task<> logout();
    QCoro::Task<> sessionExpired();
    // Forgets the session, announces `signedOut` and then, when the store kept the session, the same
    // state with the store's problem. Never fails: a sign-out always signs out.
    QCoro::Task<> endSession(AuthLoggedOutState signedOut);
    void fail(const AuthState &arrival, std::exception_ptr error);

    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<LogService> m_log;
};

} // namespace vesparo
