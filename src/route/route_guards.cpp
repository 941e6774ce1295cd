/*
 * Works out where a requested location finally ends up. resolve parses the target, matches it
 * against the table, asks redirect for the next location and starts again from there until no rule
 * answers. The other functions are helpers for such rules: module checks, the landing page, the
 * way back after sign-in and the campaign values. Nothing is kept between calls: state comes in
 * through the context, and location texts put into exceptions pass through maskForLog first.
 */
#include "route/route_guards.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

bool RouteGuards::isRouteAllowed(const RouteDef &route, const std::optional<UserModulesEntity> &modules)
{
    // Modules that are not known and a route without a check both give false, so a page that
    // belongs to no module counts as closed here.
    return modules && route.module && route.module(*modules);
}

QString RouteGuards::landingRoute(const std::optional<UserModulesEntity> &modules)
{
    if (!modules)
        return u"/home/restrict"_s;
    // The order of the checks is the priority: with documents and groups on but cases off, the
    // result is "/home/documents".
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
    // A parameter that is present but empty, as in "?utm_source=", counts like an absent one, so
    // on its own it caches nothing.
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

QString RouteGuards::authWithReturn(const RouteLocation &location)
{
    // The location is encoded as one value, or its own "?" and "&" would mix with the outer query:
    // "/home?tab=1" becomes "/auth?redirect_to=%2Fhome%3Ftab%3D1".
    return u"/auth?redirect_to="_s + encodeUriComponent(location.toString());
}

std::optional<QString> RouteGuards::redirect(const RouteTable &routes, const RouteMatch &match,
                                             RouteGuardContext &context)
{
    // The first rule that answers wins, so a section's redirect keeps inner sections and the
    // route's own gate from running.
    for (const RouteSection *section : routes.sectionsOf(match.pattern())) {
        if (section->gate) {
            if (auto target = section->gate(match, context))
                return target;
        }
    }
    return match.route->gate ? match.route->gate(match, context) : std::nullopt;
}

RouteResolution RouteGuards::resolve(const RouteTable &routes, const QString &target,
                                     RouteGuardContext &context)
{
    RouteResolution result;
    RouteLocation location = RouteLocation::parse(target);
    for (int redirects = 0;; ++redirects) {
        const QString text = location.toString();
        if (result.redirects.contains(text))
            throw RoutingException("redirect loop at " + maskForLog(text).toStdString());
        result.redirects.append(text);
        result.match = routes.match(location);
        const auto next = redirect(routes, result.match, context);
        if (!next)
            return result;
        const RouteLocation nextLocation = RouteLocation::parse(*next);
        // A rule that answers with the location it was asked about means "stay"; without this
        // check the next round would report it as a loop.
        if (nextLocation.toString() == text)
            return result;
        // `redirects` counts those already followed: at 5 the test is 6 > 5, so five are followed
        // and a sixth throws.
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
    // With nothing to mask the text goes back exactly as given, not re-encoded.
    return masked ? parsed.toString() : location;
}

} // namespace vesparo
