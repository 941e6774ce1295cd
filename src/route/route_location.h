#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vesparo {

// A router location: a path and its query, parsed once (query values are percent-decoded once).
struct RouteLocation {
    QString path;
    QList<std::pair<QString, QString>> query;

    static RouteLocation parse(const QString &text);
    // Path and query as text, the query re-encoded; equal locations give equal texts.
    QString toString() const;

    std::optional<QString> queryValue(const QString &key) const;
    bool operator==(const RouteLocation &) const = default;
};

// The URI-component encoding the router uses for "redirect_to": everything but A–Z a–z 0–9 - _ . ! ~ * ' ( ).
QString encodeUriComponent(const QString &text);

// Percent-decodes once; a malformed escape is kept as it stands instead of failing.
QString decodeUriComponentLenient(const QString &text);

// Reads "redirect_to" for a redirect: decoded once more, and accepted only as an in-app path (a single
// leading "/"). Anything else — another host, a scheme, "//x", empty — is treated as absent.
std::optional<QString> inAppRedirectTarget(const RouteLocation &location);

} // namespace vesparo
