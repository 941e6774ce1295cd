#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

// Sent once at start-up.
struct CheckAutoLogInEvent {
    bool operator==(const CheckAutoLogInEvent &) const = default;
};

// Asks for an SMS code; `phoneNumber` is the dialling code directly followed by the digits. The sign-up
// page skips the registration check.
struct SignInWithPhoneNumberEvent {
    QString phoneNumber;
    bool skipCheck = false;
    bool operator==(const SignInWithPhoneNumberEvent &) const = default;
};

struct VerifyPhoneEvent {
    QString smsCode;
    std::optional<QString> sessionInfo;
    // The observer logs events: code and handle never appear in clear.
    QString toString() const;
    bool operator==(const VerifyPhoneEvent &) const = default;
};

// The screen shell's signal that the first settings have arrived after a sign-in.
struct CompleteUserSettingsLoadingEvent {
    bool operator==(const CompleteUserSettingsLoadingEvent &) const = default;
};

struct LogoutEvent {
    bool operator==(const LogoutEvent &) const = default;
};

// The identity service refused the session for good: sign out as `LogoutEvent` does, and say why.
struct SessionExpiredEvent {
    bool operator==(const SessionExpiredEvent &) const = default;
};

using AuthEvent = std::variant<CheckAutoLogInEvent, SignInWithPhoneNumberEvent, VerifyPhoneEvent,
                               CompleteUserSettingsLoadingEvent, LogoutEvent, SessionExpiredEvent>;

} // namespace vesparo
