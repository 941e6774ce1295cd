/*
 * Gives repositories one rule for who is signed in, whether they hold the Firebase provider or the
 * sign-in facade, and one error for writes without a user.
 */
#include "data/repositories/signed_in_user.h"

#include "core/message_error.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/auth_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

std::optional<QString> signedInUserId(const FirebaseProvider &identity)
{
    const auto &session = identity.authInfo();
    // A session with an empty id counts as nobody, so callers need to test just the optional.
    if (!session || session->localId.isEmpty())
        return std::nullopt;
    return session->localId;
}

std::optional<QString> signedInUserId(const AuthRepository *auth)
{
    return auth ? auth->getCurrentUserId() : std::nullopt;
}

QString notSignedInText() { return u"You are not signed in."_s; }

QString requireSignedInUser(const std::optional<QString> &userId)
{
    if (!userId)
        throw MessageError(notSignedInText());
    return *userId;
}

} // namespace vesparo
