/*
 * Stores the routes and sections and finds which of them a location or pattern belongs to. match
 * compares the path segment by segment with each pattern and falls back to the catch-all;
 * sectionsOf then gives the sections whose gates apply to the matched pattern. Both hand out
 * pointers into the table, so it must outlive their results.
 */
#include "route/route_table.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

bool RouteSection::contains(const QString &pattern) const
{
    // The "/" test keeps similar names apart: "/home" contains "/home/cases" but not "/homework".
    return pattern == path || (pattern.startsWith(path) && pattern.mid(path.size()).startsWith(u'/'));
}

RouteTable::RouteTable()
    : m_catchAll{kCatchAllPattern, {}, ShellKind::screen, {}, {}}
{}

const RouteDef &RouteTable::add(RouteDef route)
{
    // find also knows the catch-all, so adding a route with that pattern throws too.
    if (find(route.pattern))
        throw std::logic_error("route added twice: " + route.pattern.toStdString());
    if (!route.name.isEmpty() && !pathOfName(route.name).isEmpty())
        throw std::logic_error("route name used twice: " + route.name.toStdString());
    return m_routes.emplace_back(std::move(route));
}

void RouteTable::addSection(RouteSection section) { m_sections.push_back(std::move(section)); }

void RouteTable::setCatchAllGate(RouteGate gate) { m_catchAll.gate = std::move(gate); }

const RouteDef *RouteTable::find(const QString &pattern) const
{
    if (pattern == m_catchAll.pattern)
        return &m_catchAll;
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [&](const RouteDef &r) { return r.pattern == pattern; });
    return it == m_routes.end() ? nullptr : &*it;
}

QList<const RouteSection *> RouteTable::sectionsOf(const QString &pattern) const
{
    QList<const RouteSection *> found;
    for (const auto &section : m_sections) {
        if (section.contains(pattern))
            found.append(&section);
    }
    // Each path found is a prefix of the same pattern, so a shorter one lies further out. The
    // stable sort keeps sections with equal paths in the order they were added.
    std::stable_sort(found.begin(), found.end(), [](const RouteSection *a, const RouteSection *b) {
        return a->path.size() < b->path.size();
    });
    return found;
}

RouteMatch RouteTable::match(const RouteLocation &location) const
{
    QString path = location.path;
    // "/home/cases/" matches like "/home/cases", while the root keeps its single slash. The
    // location in the match still has the path as it was asked for.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const auto segments = QStringView(path).split(u'/');
    // The first fit in the order of adding wins, so a fixed "/x/new" has to be added before
    // "/x/:id" to be reached.
    for (const auto &route : m_routes) {
        const auto want = QStringView(route.pattern).split(u'/');
        if (want.size() != segments.size())
            continue;
        RouteMatch m{&route, location, {}};
        bool ok = true;
        for (qsizetype i = 0; i < want.size() && ok; ++i) {
            if (want[i].startsWith(u':')) {
                // A parameter needs a value: the empty segment in "/x//y" does not fill one.
                ok = !segments[i].isEmpty();
                m.params.insert(want[i].mid(1).toString(), segments[i].toString());
            } else {
                ok = want[i] == segments[i];
            }
        }
        if (ok)
            return m;
    }
    return RouteMatch{&m_catchAll, location, {}};
}

QString RouteTable::pathOfName(const QString &name) const
{
    if (name.isEmpty())
        return {};
    for (const auto &route : m_routes) {
        if (route.name == name)
            return route.pattern;
    }
    return {};
}

} // namespace vesparo
