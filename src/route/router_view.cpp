/*
 * Keeps the widgets on screen in step with the router's current match. Each navigated signal runs
 * show, which makes or drops the nested shells, calls beforeShow, builds a page if the kept one no
 * longer fits, and finally informs the shells. Widgets are owned by their Qt parents; the QPointer
 * members only watch them, so one that has been deleted reads as null and is made again.
 */
#include "route/router_view.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

QWidget *makePlaceholderPage(const RouteMatch &match)
{
    auto *page = new QWidget;
    page->setObjectName(u"placeholder:"_s + match.pattern());
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(match.pattern(), page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

RouterView::RouterView(AppRouter &router, RouteWidgets widgets, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_widgets(std::move(widgets))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_router, &AppRouter::navigated, this, &RouterView::show);
    // A navigation made before the connection sent its signal unheard, so the current match is
    // shown here.
    if (m_router.hasLocation())
        show(m_router.current());
}

QWidget *RouterView::buildPage(const RouteMatch &match)
{
    QWidget *page = m_widgets.page ? m_widgets.page(match) : nullptr;
    // The factory may return null for a route it has no page for; the placeholder then stands in.
    return page ? page : makePlaceholderPage(match);
}

void RouterView::show(const RouteMatch &match)
{
    auto make = [](const std::function<RouteShell *()> &factory) {
        return factory ? factory() : new RouteShell;
    };
    if (!m_screen) {
        m_screen = make(m_widgets.screenShell);
        layout()->addWidget(m_screen);
    }
    const ShellKind kind = match.route->shell;
    // The case shell lies inside the home shell, so a case route needs both.
    const bool inHome = kind == ShellKind::home || kind == ShellKind::caseDetail;
    const bool inCase = kind == ShellKind::caseDetail;

    // Shells from the outside in; a shell that the new match leaves is dropped with everything inside it.
    RouteShell *parentShell = m_screen;
    if (inHome) {
        if (!m_home) {
            m_home = make(m_widgets.homeShell);
            m_screen->setContent(m_home);
            // setContent deletes the old content only later, so these pointers would not turn null
            // by themselves yet. Left set, they would make the code below keep a shell or page
            // that is about to go.
            m_case = nullptr;
            m_page = nullptr;
        }
        parentShell = m_home;
        if (inCase) {
            if (!m_case) {
                m_case = make(m_widgets.caseShell);
                m_home->setContent(m_case);
                m_page = nullptr;
            }
            parentShell = m_case;
        } else if (m_case) {
            m_home->setContent(nullptr);
            m_case = nullptr;
            m_page = nullptr;
        }
    } else if (m_home) {
        m_screen->setContent(nullptr);
        m_home = nullptr;
        m_case = nullptr;
        m_page = nullptr;
    }

    if (m_widgets.beforeShow)
        m_widgets.beforeShow(match);
    const QStringList arguments = m_widgets.pageArguments ? m_widgets.pageArguments(match) : QStringList();
    // A shell change above has cleared m_page, so the page is then built anew inside its new
    // parent even if pattern and arguments are the same.
    if (!m_page || m_pagePattern != match.pattern() || m_pageArguments != arguments) {
        m_page = buildPage(match);
        m_pagePattern = match.pattern();
        m_pageArguments = arguments;
        parentShell->setContent(m_page);
    }
    // Shells dropped above are null by now and get no call.
    for (RouteShell *shell : {m_screen.data(), m_home.data(), m_case.data()}) {
        if (shell)
            shell->routeChanged(match);
    }
}

} // namespace vesparo
