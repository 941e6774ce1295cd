#pragma once

#include <QString>

#include <optional>

namespace vesparo {

class AuthRepository;
class FirebaseProvider;

// Who is signed in, as every repository asks before a user-scoped call. Reads answer their own empty
// result without a user and make no request; writes that must not pass for done fail with
// `notSignedInText()`.

// The held session's user id; absent when nobody is signed in or the session names no user.
std::optional<QString> signedInUserId(const FirebaseProvider &identity);
// The same through the sign-in facade (which tests may replace); absent without one.
std::optional<QString> signedInUserId(const AuthRepository *auth);

QString notSignedInText();
// The id, or throws `MessageError(notSignedInText())`.
QString requireSignedInUser(const std::optional<QString> &userId);

} // namespace vesparo
