/*
 * Resolves a location through the guards, lets the leave check veto the result, then stores the
 * match and announces it. goNamed() only builds the location and hands it to go(), so both ways
 * obey the same checks.
 */
#include "route/app_router.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace vesparo {

AppRouter::AppRouter(const RouteTable &routes, RouteGuardContext &context, QObject *parent)
    : QObject(parent)
    , m_routes(routes)
    , m_context(context)
{}

void AppRouter::setLeaveCheck(QObject *owner, LeaveCheck check)
{
    m_leaveOwner = owner;
    m_leaveCheck = std::move(check);
}

bool AppRouter::go(const QString &location)
{
    RouteMatch next;
    try {
        next = RouteGuards::resolve(m_routes, location, m_context).match;
    } catch (const RoutingException &e) {
        qWarning().noquote() << "[AppRouter] Exception:" << QString::fromStdString(e.what());
        return false;
    }
    // Once the owner is destroyed the QPointer is null and the check no longer applies.
    if (m_leaveOwner && m_leaveCheck && !m_leaveCheck(next))
        return false;
    // Stored before the signal, so a slot that asks current() gets the new match.
    m_current = std::move(next);
    Q_EMIT navigated(m_current);
    return true;
}

bool AppRouter::goNamed(const QString &name, const QList<std::pair<QString, QString>> &query)
{
    const QString path = m_routes.pathOfName(name);
    if (path.isEmpty()) {
        qWarning().noquote() << "[AppRouter] Exception: no route named" << name;
        return false;
    }
    return go(RouteLocation{path, query}.toString());
}

} // namespace vesparo
