#include "route/app_router.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace vesparo {

AppRouter::AppRouter(const RouteTable &routes, RouteGuardContext &context, QObject *parent)
    : QObject(parent)
    , m_routes(routes)
    , m_context(context)
{}

bool AppRouter::go(const QString &location)
{
    try {
        m_current = RouteGuards::resolve(m_routes, location, m_context).match;
    } catch (const RoutingException &e) {
        qWarning().noquote() << "[AppRouter] Exception:" << QString::fromStdString(e.what());
        return false;
    }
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
