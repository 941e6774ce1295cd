/*
 * Answers the route guards from the current state of the application's blocs. Nothing is cached
 * here: each query reads the bloc's state anew, so an answer can change between two navigations.
 * Campaign values and log lines go the other way, to a bloc and to the log service.
 */
#include "presentation/app/app_route_context.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/log_service.h"
#include "presentation/app/app_scope.h"

namespace vesparo {

// Only a reference is kept, so the scope must outlive this object.
AppRouteContext::AppRouteContext(const AppScope &scope)
    : m_scope(scope)
{}

bool AppRouteContext::isSignedIn() const
{
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&m_scope.authBloc()->state());
    // A login alone isn't enough: until the user settings are loaded, the guards see the user as
    // signed out.
    return loggedIn && loggedIn->isUserSettingsLoaded;
}

std::optional<UserModulesEntity> AppRouteContext::modules() const
{
    if (const auto *updated = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state()))
        return updated->modules;
    // No value means the settings aren't in their updated state, which differs from a loaded set
    // with all switches off.
    return std::nullopt;
}

bool AppRouteContext::isUserSettingsUpdated() const
{
    return std::holds_alternative<UserSettingsUpdatedState>(m_scope.userSettingsBloc()->state());
}

bool AppRouteContext::isBindVisitorInfoUpdated() const
{
    return std::holds_alternative<BindVisitorInfoUpdatedState>(m_scope.bindVisitorInfoBloc()->state());
}

void AppRouteContext::cacheUtmParameters(const QList<std::pair<QString, QString>> &values)
{
    UtmParameters parameters;
    // An empty value is handed over as no value: the pair ("utm_source", "") sets that key to
    // nullopt, not to an empty text.
    for (const auto &[key, value] : values)
        parameters.set(key, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    m_scope.bindVisitorInfoBloc()->add(CacheUtmParametersEvent{parameters});
}

void AppRouteContext::log(const QString &line) { m_scope.logService()->infoLog(line); }

} // namespace vesparo
