#pragma once

#include "route/route_guards.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vesparo {

// The one router: every page is reached through it by a location, and every guard is one of its
// redirect rules. Redirects run only when a navigation is asked for, never because some state changed.
class AppRouter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRouter)
public:
    // `routes` and `context` outlive the router.
    AppRouter(const RouteTable &routes, RouteGuardContext &context, QObject *parent = nullptr);

    // Goes to a location, replacing the page stack. A routing failure (too many redirects, a loop) is
    // printed and leaves the router where it was; the result says whether it moved.
    bool go(const QString &location);
    // Asked before a resolved navigation takes the router to `next`: false keeps it where it is (a page
    // with unsaved changes asks the user first, and goes on itself once they agree). One check at a time,
    // which ends with `owner`.
    using LeaveCheck = std::function<bool(const RouteMatch &next)>;
    void setLeaveCheck(QObject *owner, LeaveCheck check);

    // Goes to the route with that name ("auth", "home", "bind_email_check", ...).
    bool goNamed(const QString &name, const QList<std::pair<QString, QString>> &query = {});

    const RouteTable &routes() const { return m_routes; }
    RouteGuardContext &context() const { return m_context; }
    bool hasLocation() const { return m_current.route != nullptr; }
    const RouteMatch &current() const { return m_current; }
    // The current location, path and query.
    QString location() const { return hasLocation() ? m_current.location.toString() : QString(); }

Q_SIGNALS:
    // After every navigation that resolved, also when it ended where it started.
    void navigated(const vesparo::RouteMatch &match);

private:
    const RouteTable &m_routes;
    RouteGuardContext &m_context;
    RouteMatch m_current;
    QPointer<QObject> m_leaveOwner;
    LeaveCheck m_leaveCheck;
};

} // namespace vesparo
