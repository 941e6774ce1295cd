#pragma once

#include "route/app_router.h"
#include "route/route_shell.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vesparo {

// What the router view builds for each route. Unset factories give plain shells and a page that names
// its route, so every route of the tree can be shown before its screen exists.
struct RouteWidgets {
    std::function<RouteShell *()> screenShell;
    std::function<RouteShell *()> homeShell;
    std::function<RouteShell *()> caseShell;
    // A new page for a match.
    std::function<QWidget *(const RouteMatch &)> page;
    // The values of the location that a page is built from beyond its pattern (a link's token): when
    // they change, the page is built anew. Unset, or empty for a route: the pattern alone decides.
    std::function<QStringList(const RouteMatch &)> pageArguments;
    // Runs on every navigation before the page is shown, whether the page is new or kept: the loads a
    // page asks its state holders for.
    std::function<void(const RouteMatch &)> beforeShow;
};

// Shows the router's current match: the shells from the outside in, then the page. Shells stay while the
// location changes inside them; a page stays while its route pattern and its page arguments do (so moving
// from one case to another keeps the case pages and their view state, while a second invitation link
// builds its page for the new token).
class RouterView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RouterView)
public:
    RouterView(AppRouter &router, RouteWidgets widgets, QWidget *parent = nullptr);

    RouteShell *screenShell() const { return m_screen; }
    RouteShell *homeShell() const { return m_home; }
    RouteShell *caseShell() const { return m_case; }
    QWidget *page() const { return m_page; }

private:
    void show(const RouteMatch &match);
    QWidget *buildPage(const RouteMatch &match);

    AppRouter &m_router;
    RouteWidgets m_widgets;
    QPointer<RouteShell> m_screen;
    QPointer<RouteShell> m_home;
    QPointer<RouteShell> m_case;
    QPointer<QWidget> m_page;
    QString m_pagePattern;
    QStringList m_pageArguments;
};

// The plain page shown for a route whose screen does not exist: it names the route.
QWidget *makePlaceholderPage(const RouteMatch &match);

} // namespace vesparo
