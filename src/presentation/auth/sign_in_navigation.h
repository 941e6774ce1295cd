#pragma once

#include <QString>

namespace vesparo {

class AppRouter;
class AppScope;

// Where the sign-in pages lead. The router has no refresh trigger, so once the sign-in has completed
// (`AuthLoggedInState` with the settings loaded) these pages ask for the move themselves.
class SignInNavigation {
public:
    // The invitation check, then onward after sign-in. Does nothing unless the user is signed in.
    static void proceedAfterSignIn(const AppScope &scope, AppRouter &router);

    // A pending invitation with an e-mail leads to "bind_email_check"; returns whether it went there.
    static bool goToPendingInvitation(const AppScope &scope, AppRouter &router);

    // Onward after sign-in, while `AuthLoggedInState` holds: to the in-app "redirect_to" target of the
    // current route, else to "home". A target that is not an in-app path counts as absent.
    static void proceedToNextScreen(const AppScope &scope, AppRouter &router);

    // `path`, carrying on the current route's non-empty "redirect_to". The value is encoded again, so a
    // target holding "&", "#" or "%" reaches the next route as it left this one.
    static QString withRedirect(const QString &path, const AppRouter &router);
};

} // namespace vesparo
