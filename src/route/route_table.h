#pragma once

#include "route/route_location.h"

#include <QHash>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace vesparo {

class RouteGuardContext;
struct RouteMatch;
struct UserModulesEntity;

enum class ShellKind { screen, home, caseDetail };

// A redirect rule: the location to go to instead, or absent to keep the one asked for.
using RouteGate = std::function<std::optional<QString>(const RouteMatch &, RouteGuardContext &)>;
// Whether a page that belongs to a module may show with these modules.
using ModuleCheck = std::function<bool(const UserModulesEntity &)>;

struct RouteDef {
    QString pattern{}; // full path, parameters as ":name"
    QString name{};    // empty for unnamed routes
    ShellKind shell = ShellKind::screen;
    // The route's own rule; the rules of the sections it lies in run first.
    RouteGate gate{};
    // Unset for a page that belongs to no module; a section rule may keep such pages closed.
    ModuleCheck module{};
};

// A part of the tree whose rule runs first for its own path and every route below it.
struct RouteSection {
    QString path{};
    RouteGate gate{};

    bool contains(const QString &pattern) const;
};

struct RouteMatch {
    const RouteDef *route = nullptr;
    RouteLocation location;
    QHash<QString, QString> params; // "caseId", "reportId"

    const QString &pattern() const { return route->pattern; }
    QString param(const QString &name) const { return params.value(name); }
};

// The routes of the client. Features add theirs at start-up; the table is read-only once the router runs.
// Every location matches at least the catch-all route, which the table holds from the start.
class RouteTable {
public:
    static inline const QString kCatchAllPattern = QStringLiteral("/:any(.*)");

    RouteTable();
    RouteTable(const RouteTable &) = delete;
    RouteTable &operator=(const RouteTable &) = delete;

    // Patterns are unique; a second route with the same pattern is a programming error and throws.
    const RouteDef &add(RouteDef route);
    void addSection(RouteSection section);
    // What the catch-all route does with a location no route matches.
    void setCatchAllGate(RouteGate gate);

    const RouteDef *find(const QString &pattern) const;
    const RouteDef &catchAll() const { return m_catchAll; }
    const std::deque<RouteDef> &routes() const { return m_routes; }
    // The sections a pattern lies in, outermost first.
    QList<const RouteSection *> sectionsOf(const QString &pattern) const;

    RouteMatch match(const RouteLocation &location) const;
    // The full path of a named route ("auth" -> "/auth"); empty when no route has that name.
    QString pathOfName(const QString &name) const;

private:
    // A deque keeps every route where it is: matches point at them.
    std::deque<RouteDef> m_routes;
    std::deque<RouteSection> m_sections;
    RouteDef m_catchAll;
};

} // namespace vesparo
