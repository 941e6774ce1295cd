/*
 * Splits each page registration in two: the route goes into the table that the router reads, the
 * callbacks into a hash from which the router view's functions are served. The route pattern joins
 * the halves, since a match finds its callbacks again by its pattern.
 */
#include "presentation/app/page_registry.h"

#include "data/services/log_service.h"
#include "presentation/app/app_scope.h"

using namespace Qt::StringLiterals;

namespace vesparo {

PageRegistry::PageRegistry() = default;
PageRegistry::~PageRegistry() = default;

void PageRegistry::add(PageDef page)
{
    // Copied before the route is moved away on the next line, because the hash still needs it as
    // its key. Registering a pattern twice replaces the earlier callbacks in the hash.
    const QString pattern = page.route.pattern;
    m_routes.add(std::move(page.route));
    m_pages.insert(pattern, Page{std::move(page.onEntry), std::move(page.build), std::move(page.arguments)});
}

void PageRegistry::setShell(ShellKind kind, ShellBuilder build)
{
    m_shells.at(static_cast<std::size_t>(kind)) = std::move(build);
}

RouteWidgets PageRegistry::widgets(const PageContext &context) const
{
    RouteWidgets widgets;
    const auto shell = [this, context](ShellKind kind) -> std::function<RouteShell *()> {
        const ShellBuilder &build = m_shells.at(static_cast<std::size_t>(kind));
        if (!build)
            return {};
        // The builder is held by reference, so a later `setShell` for this kind affects shells
        // built afterwards; a kind still unset when `widgets` runs stays without one.
        return [&build, context] { return build(context); };
    };
    widgets.screenShell = shell(ShellKind::screen);
    widgets.homeShell = shell(ShellKind::home);
    widgets.caseShell = shell(ShellKind::caseDetail);
    widgets.page = [this, context](const RouteMatch &match) -> QWidget * {
        const auto it = m_pages.constFind(match.pattern());
        // Looked up on each call; an unknown pattern or an unset builder gives null.
        return it != m_pages.cend() && it->build ? it->build(context, match) : nullptr;
    };
    widgets.pageArguments = [this](const RouteMatch &match) -> QStringList {
        const auto it = m_pages.constFind(match.pattern());
        return it != m_pages.cend() && it->arguments ? it->arguments(match) : QStringList();
    };
    widgets.beforeShow = [this, context](const RouteMatch &match) {
        const auto it = m_pages.constFind(match.pattern());
        if (it != m_pages.cend() && it->onEntry)
            it->onEntry(context, match);
    };
    return widgets;
}

void PageEntries::logged(const PageContext &context, const RouteMatch &match)
{
    context.scope.logService()->infoLog(u"[Route] "_s + match.pattern());
}

void PageEntries::loggedWithCampaign(const PageContext &context, const RouteMatch &match)
{
    logged(context, match);
    RouteGuards::cacheUtmParametersIfPresent(context.router.context(), match.location);
}

} // namespace vesparo
