#pragma once

#include "route/router_view.h"

#include <QHash>

#include <array>
#include <functional>

namespace vesparo {

class AppRouter;
class AppScope;

// What a page's builder and its loads on entry receive from the window that shows the page.
struct PageContext {
    AppScope &scope;
    AppRouter &router;
};

using PageBuilder = std::function<QWidget *(const PageContext &, const RouteMatch &)>;
using PageArguments = std::function<QStringList(const RouteMatch &)>;
using PageEntry = std::function<void(const PageContext &, const RouteMatch &)>;
using ShellBuilder = std::function<RouteShell *(const PageContext &)>;

// One page of a feature: its route (path, name, shell, access gate), what it asks its state holders for
// whenever it is shown, and how it is built.
struct PageDef {
    RouteDef route{};
    // Runs on every navigation that shows the page, new or kept, before it shows.
    PageEntry onEntry{};
    // Unset while the page's screen does not exist: the router shows a plain page naming the route.
    PageBuilder build{};
    // The values of the location `build` reads beyond the pattern (a link's token): a change of them
    // builds the page anew. Unset: the page stays while its pattern does.
    PageArguments arguments{};
};

// Every page of the client. Each feature adds its own in one registration (see app_pages); the router
// reads the route table, the router view the pages and shells.
class PageRegistry {
public:
    PageRegistry();
    ~PageRegistry();
    PageRegistry(const PageRegistry &) = delete;
    PageRegistry &operator=(const PageRegistry &) = delete;

    void add(PageDef page);
    // The shell around the pages of `kind`; unset shells are plain ones.
    void setShell(ShellKind kind, ShellBuilder build);

    RouteTable &routes() { return m_routes; }
    const RouteTable &routes() const { return m_routes; }

    // What the router view builds for the window of `context`. The registry outlives that view.
    RouteWidgets widgets(const PageContext &context) const;

private:
    struct Page {
        PageEntry onEntry;
        PageBuilder build;
        PageArguments arguments;
    };

    RouteTable m_routes;
    QHash<QString, Page> m_pages; // by route pattern
    std::array<ShellBuilder, 3> m_shells;
};

// The loads on entry that most pages share.
class PageEntries {
public:
    PageEntries() = delete;

    // Writes "[Route] <pattern>" to the log.
    static void logged(const PageContext &context, const RouteMatch &match);
    // `logged`, then keeps the location's campaign values.
    static void loggedWithCampaign(const PageContext &context, const RouteMatch &match);
};

} // namespace vesparo
