/*
 * Registers one page in the home shell, with its route, its entry check and a builder that makes a
 * new screen for each call.
 */
#include "presentation/home/restrict/restrict_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/home/restrict/restrict_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addRestrictPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/home/restrict"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::anyModules()},
        .onEntry = &PageEntries::loggedWithCampaign,
        .build = [](const PageContext &, const RouteMatch &) -> QWidget * {
            auto *page = new RestrictScreen;
            // The page is both sender and context, so the captured pointer can't outlive the
            // connection; it also tells the dialog service where the request came from.
            QObject::connect(page, &RestrictScreen::contactSupportRequested, page,
                             [page] { NavigationDialogService::showSupportDialog(page); });
            return page;
        },
    });
}

} // namespace vesparo
