/*
 * Decides where a signed-in user goes next: a pending invitation wins, then the route's redirect
 * target, then home. Everything is read from the current bloc states and route, so a call that
 * comes too early does nothing and has to be repeated after a later state.
 */
#include "presentation/auth/sign_in_navigation.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "data/services/log_service.h"
#include "presentation/app/app_scope.h"
#include "route/app_router.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void SignInNavigation::proceedAfterSignIn(const AppScope &scope, AppRouter &router)
{
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&scope.authBloc()->state());
    if (!loggedIn || !loggedIn->isUserSettingsLoaded)
        return;
    if (!goToPendingInvitation(scope, router))
        proceedToNextScreen(scope, router);
}

bool SignInNavigation::goToPendingInvitation(const AppScope &scope, AppRouter &router)
{
    const auto *visitor = std::get_if<BindVisitorInfoUpdatedState>(&scope.bindVisitorInfoBloc()->state());
    // Null details, a missing e-mail and an empty one all count as no invitation; the order of the
    // tests guards each dereference.
    if (!visitor || !visitor->details || !visitor->details->email || visitor->details->email->isEmpty())
        return false;
    router.goNamed(u"bind_email_check"_s);
    return true;
}

void SignInNavigation::proceedToNextScreen(const AppScope &scope, AppRouter &router)
{
    if (!std::holds_alternative<AuthLoggedInState>(scope.authBloc()->state()))
        return;
    const auto target = router.hasLocation() ? inAppRedirectTarget(router.current().location) : std::nullopt;
    if (!target) {
        router.goNamed(u"home"_s);
        return;
    }
    scope.logService()->infoLog(u"Logged in, continue to URL parameter: "_s +
                                RouteGuards::maskForLog(*target));
    router.go(*target);
}

QString SignInNavigation::withRedirect(const QString &path, const AppRouter &router)
{
    const auto value =
        router.hasLocation() ? router.current().location.queryValue(u"redirect_to"_s) : std::nullopt;
    if (!value || value->isEmpty())
        return path;
    // The "?" is appended unconditionally, so `path` must not carry a query of its own. A value of
    // /a?b=1&c=2 becomes ?redirect_to=%2Fa%3Fb%3D1%26c%3D2.
    return path + u"?redirect_to="_s + encodeUriComponent(*value);
}

} // namespace vesparo
