#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo {

// The initial state; also the failure state outside a code request, then carrying the thrown error.
struct AuthInitial {
    std::exception_ptr error;
    bool operator==(const AuthInitial &) const = default;
};

// A code is being exchanged, or sign-out is running.
struct AuthLoadingState {
    bool operator==(const AuthLoadingState &) const = default;
};

// A code request: loading while the number is checked and the code sent, then holding the code's
// handle; after a failure neither, with the user text of the failure. The handle takes no part in
// equality, so that a second code request is announced after its own loading state.
struct AuthLoggingInState {
    bool isLoading = false;
    std::optional<QString> sessionInfo;
    std::optional<QString> error;
    bool operator==(const AuthLoggingInState &other) const
    {
        return isLoading == other.isLoading && error == other.error;
    }
};

// Signed in. Screens treat the user as signed in only once `isUserSettingsLoaded` is true.
struct AuthLoggedInState {
    QString userId;
    bool isUserSettingsLoaded = false;
    bool operator==(const AuthLoggedInState &) const = default;
};

// Signed out: `isStartupCheck` when start-up found no session, false after an explicit sign-out.
// `sessionExpired` when the sign-out came from the identity service refusing the session, which the user
// is told once. A sign-out is announced as soon as the session has left memory; when the secure store then
// cannot remove the stored session, a second signed-out state follows with `storeProblem`, the text that
// tells the user so.
struct AuthLoggedOutState {
    bool isStartupCheck = false;
    bool sessionExpired = false;
    std::optional<QString> storeProblem{};
    bool operator==(const AuthLoggedOutState &) const = default;
};

using AuthState =
    std::variant<AuthInitial, AuthLoadingState, AuthLoggingInState, AuthLoggedInState, AuthLoggedOutState>;

} // namespace vesparo
