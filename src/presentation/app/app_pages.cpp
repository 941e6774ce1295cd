/*
 * Assembles the pages that the router shows. addAppPages fills a registry with the screen shell,
 * the redirects and the pages of the features; appPages keeps one filled registry for the process;
 * makeRouteWidgets turns it into the widgets of one window. The shell factory takes scope and
 * router from the context it is called with, which lets the shared registry serve more than one
 * window.
 */
#include "presentation/app/app_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/auth/auth_pages.h"
#include "presentation/base/screen_base.h"
#include "presentation/bind_email/bind_email_pages.h"
#include "presentation/create_report/create_report_pages.h"
#include "presentation/home/cases/cases_pages.h"
#include "presentation/home/content_area/report_detail/report_detail_pages.h"
#include "presentation/home/documents/documents_pages.h"
#include "presentation/home/groups/groups_pages.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/home_pages.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/home/organizations/organizations_pages.h"
#include "presentation/home/research/research_pages.h"
#include "presentation/home/restrict/restrict_pages.h"
#include "presentation/home/subscription/subscription_pages.h"
#include "presentation/login/login_pages.h"
#include "presentation/signup/signup_pages.h"
#include "route/route_gates.h"

namespace vesparo {

void addAppPages(PageRegistry &pages)
{
    pages.setShell(ShellKind::screen,
                   [](const PageContext &c) -> RouteShell * { return new ScreenBase(c.scope, c.router); });
    addRedirectRoutes(pages.routes());
    addAuthPages(pages);
    addSignupPages(pages);
    addCreateReportPages(pages);
    addLoginPages(pages);
    addBindEmailPages(pages);
    addHomePages(pages);
    addCasesPages(pages);
    addReportDetailPages(pages);
    addDocumentsPages(pages);
    addResearchPages(pages);
    addGroupsPages(pages);
    addOrganizationsPages(pages);
    addSubscriptionPages(pages);
    addRestrictPages(pages);
}

const PageRegistry &appPages()
{
    static PageRegistry pages;
    // The comma expression fills the registry and then yields true. C++ runs a local static's
    // initialiser once, even when first calls overlap, so later calls skip the filling. `pages`
    // has to be declared first because this initialiser uses it.
    static const bool filled = (addAppPages(pages), true);
    Q_UNUSED(filled);
    return pages;
}

RouteWidgets makeRouteWidgets(AppScope &scope, AppRouter &router)
{
    // The opener is set through a static call, not per window, and captures the router by
    // reference, so that router must still exist whenever the opener runs. The scope, by contrast,
    // is passed in at the time of opening.
    NavigationDialogService::setSettingsDialogOpener(
        [&router](QWidget *context, AppScope &appScope) { showSettingsWindow(appScope, router, context); });
    return appPages().widgets(PageContext{scope, router});
}

} // namespace vesparo
