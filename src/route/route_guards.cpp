#include "route/route_guards.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

std::optional<QString> signedInRedirectTarget(const RouteLocation &location, RouteGuardContext &context)
{
    auto target = inAppRedirectTarget(location);
    if (target)
        context.log(u"Redirecting to URL parameter path: "_s + RouteGuards::maskForLog(*target));
    return target;
}

QString toAuthWithReturn(const RouteLocation &location)
{
    return u"/auth?redirect_to="_s + encodeUriComponent(location.toString());
}

std::optional<QString> signInPagesRule(const RouteMatch &m, RouteGuardContext &context)
{
    if (!context.isSignedIn())
        return std::nullopt;
    RouteGuards::cacheUtmParametersIfPresent(context, m.location);
    return signedInRedirectTarget(m.location, context).value_or(u"/home"_s);
}

std::optional<QString> homeRule(const RouteMatch &m, RouteGuardContext &context)
{
    if (!context.isSignedIn()) {
        context.log(u"User not authenticated, preserving redirect path in URL: "_s +
                    RouteGuards::maskForLog(m.location.path) + u" and redirecting to /auth"_s);
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return toAuthWithReturn(m.location);
    }
    if (auto target = signedInRedirectTarget(m.location, context))
        return target;
    const auto modules = context.modules();
    if (m.pattern() != u"/home"_s && RouteGuards::isRouteAllowed(m.pattern(), modules))
        return std::nullopt;
    return RouteGuards::landingRoute(modules);
}

std::optional<QString> moduleRule(bool UserModulesEntity::*flag, RouteGuardContext &context)
{
    const auto modules = context.modules();
    if (!modules)
        return u"/home/restrict"_s;
    if ((*modules).*flag)
        return std::nullopt;
    return RouteGuards::landingRoute(modules);
}

// The route's own rule; the home rule runs before it for every route under /home.
std::optional<QString> ownRule(const RouteMatch &m, RouteGuardContext &context)
{
    using enum RouteId;
    switch (m.id()) {
    case root:
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return u"/auth"_s;
    case auth:
    case signup:
    case login:
        return signInPagesRule(m, context);
    case createReport:
        if (context.isSignedIn())
            return std::nullopt;
        context.log(u"Sign-in needed before creating a report; sending to /auth"_s);
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return toAuthWithReturn(m.location);
    case bindEmail:
        if (!m.location.queryValue(u"token"_s).value_or(QString()).isEmpty())
            return std::nullopt;
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return u"/auth"_s;
    case bindEmailCheck:
        if (context.isBindVisitorInfoUpdated() && context.isSignedIn() && context.isUserSettingsUpdated())
            return std::nullopt;
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return u"/auth"_s;
    case cases:
        return moduleRule(&UserModulesEntity::cases, context);
    case documents:
        return moduleRule(&UserModulesEntity::documents, context);
    case research:
        return moduleRule(&UserModulesEntity::research, context);
    case groups:
        return moduleRule(&UserModulesEntity::groups, context);
    case organizations:
        return moduleRule(&UserModulesEntity::organizations, context);
    case subscription:
        return moduleRule(&UserModulesEntity::subscription, context);
    case caseRoot:
        return u"/home/cases/"_s + m.param(u"caseId"_s) + u"/documents"_s;
    case resetEmail:
    case resetName:
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return u"/home"_s;
    case catchAll:
        RouteGuards::cacheUtmParametersIfPresent(context, m.location);
        return context.isSignedIn() ? u"/home"_s : u"/auth"_s;
    case home:
    case caseDocuments:
    case caseReports:
    case reportDetail:
    case caseContact:
    case restrict:
        break;
    }
    return std::nullopt;
}

} // namespace

bool RouteGuards::isRouteAllowed(const QString &pattern, const std::optional<UserModulesEntity> &modules)
{
    if (!modules)
        return false;
    const std::pair<const char16_t *, bool> prefixes[] = {
        {u"/home/cases", modules->cases},
        {u"/home/documents", modules->documents},
        {u"/home/research", modules->research},
        {u"/home/groups", modules->groups},
        {u"/home/organizations", modules->organizations},
        {u"/home/subscription", modules->subscription},
        {u"/home/restrict", true},
    };
    for (const auto &[prefix, allowed] : prefixes) {
        if (pattern.startsWith(QStringView(prefix)))
            return allowed;
    }
    return false;
}

QString RouteGuards::landingRoute(const std::optional<UserModulesEntity> &modules)
{
    if (!modules)
        return u"/home/restrict"_s;
    if (modules->cases)
        return u"/home/cases"_s;
    if (modules->documents)
        return u"/home/documents"_s;
    if (modules->research)
        return u"/home/research"_s;
    if (modules->groups)
        return u"/home/groups"_s;
    if (modules->organizations)
        return u"/home/organizations"_s;
    return u"/home/restrict"_s;
}

QList<std::pair<QString, QString>> RouteGuards::extractUtmParameters(const RouteLocation &location)
{
    QList<std::pair<QString, QString>> values;
    for (const auto key : {u"utm_source", u"utm_medium", u"utm_campaign", u"utm_term", u"utm_content"}) {
        const QString name = QString::fromUtf16(key);
        values.append({name, location.queryValue(name).value_or(QString())});
    }
    return values;
}

void RouteGuards::cacheUtmParametersIfPresent(RouteGuardContext &context, const RouteLocation &location)
{
    const auto values = extractUtmParameters(location);
    const bool any =
        std::any_of(values.begin(), values.end(), [](const auto &kv) { return !kv.second.isEmpty(); });
    if (!any)
        return;
    QString text = u"{"_s;
    for (qsizetype i = 0; i < values.size(); ++i)
        text += (i ? u", "_s : QString()) + values[i].first + u": "_s + values[i].second;
    context.log(u"UTM parameters detected: "_s + text + u'}');
    context.cacheUtmParameters(values);
}

std::optional<QString> RouteGuards::redirect(const RouteMatch &match, RouteGuardContext &context)
{
    // "/home" is the parent of every page under it: its rule runs first, judging the child's pattern.
    if (match.pattern() == u"/home"_s || match.pattern().startsWith(u"/home/"_s)) {
        if (auto target = homeRule(match, context))
            return target;
    }
    return ownRule(match, context);
}

RouteResolution RouteGuards::resolve(const QString &target, RouteGuardContext &context)
{
    RouteResolution result;
    RouteLocation location = RouteLocation::parse(target);
    for (int redirects = 0;; ++redirects) {
        const QString text = location.toString();
        if (result.redirects.contains(text))
            throw RoutingException("redirect loop at " + maskForLog(text).toStdString());
        result.redirects.append(text);
        result.match = RouteTable::match(location);
        const auto next = redirect(result.match, context);
        if (!next)
            return result;
        const RouteLocation nextLocation = RouteLocation::parse(*next);
        if (nextLocation.toString() == text)
            return result;
        if (redirects + 1 > kRedirectLimit)
            throw RoutingException("too many redirects from " +
                                   maskForLog(result.redirects.first()).toStdString());
        location = nextLocation;
    }
}

QString RouteGuards::maskForLog(const QString &location)
{
    RouteLocation parsed = RouteLocation::parse(location);
    bool masked = false;
    for (auto &[key, value] : parsed.query) {
        if (key == u"token"_s && !value.isEmpty()) {
            value = kMask.toString();
            masked = true;
        }
    }
    return masked ? parsed.toString() : location;
}

} // namespace vesparo
