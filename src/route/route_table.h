#pragma once

#include "route/route_location.h"

#include <QHash>
#include <QString>

namespace vesparo {

// Every route of the client, in declaration order.
enum class RouteId {
    root,
    auth,
    signup,
    createReport,
    login,
    bindEmail,
    bindEmailCheck,
    home,
    cases,
    caseRoot,
    caseDocuments,
    caseReports,
    reportDetail,
    caseContact,
    documents,
    research,
    groups,
    organizations,
    subscription,
    restrict,
    resetEmail,
    resetName,
    catchAll,
};

enum class ShellKind { screen, home, caseDetail };

struct RouteDef {
    RouteId id;
    QString pattern; // full path, parameters as ":name"
    QString name;    // empty for unnamed routes
    ShellKind shell;
};

struct RouteMatch {
    const RouteDef *route = nullptr;
    RouteLocation location;
    QHash<QString, QString> params; // "caseId", "reportId"

    RouteId id() const { return route->id; }
    const QString &pattern() const { return route->pattern; }
    QString param(const QString &name) const { return params.value(name); }
};

class RouteTable {
public:
    static const QList<RouteDef> &routes();
    // Every location matches at least the catch-all route.
    static RouteMatch match(const RouteLocation &location);
    // The full path of a named route ("auth" -> "/auth"); empty when no route has that name.
    static QString pathOfName(const QString &name);
};

} // namespace vesparo
