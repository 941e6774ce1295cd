#include "presentation/home/home_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/home/home_base.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addHomePages(PageRegistry &pages)
{
    pages.routes().addSection({.path = u"/home"_s, .gate = &RouteGates::homeSection});
    // "/home" itself always lands on a page under it.
    pages.add({
        .route = {.pattern = u"/home"_s, .name = u"home"_s, .shell = ShellKind::home},
        .onEntry = &PageEntries::loggedWithCampaign,
    });
    pages.setShell(ShellKind::home, [](const PageContext &c) -> RouteShell * {
        auto *shell = new HomeBase(c.scope, c.router);
        // Keeps an account without an e-mail address out of the shell's pages until one is set up.
        new ForceEmailSetupPopup(c.scope, c.router, shell);
        return shell;
    });
}

} // namespace vesparo
