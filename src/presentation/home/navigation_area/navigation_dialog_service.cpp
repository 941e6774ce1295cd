/*
 * Opens what the navigation points to: dialogs in an overlay host, and web addresses through the
 * URL launcher. The one piece of state is the settings-window opener, shared by the whole process
 * and replaced through setSettingsDialogOpener(). Support and notice dialogs look up their host
 * first and are not created when there is none.
 */
#include "presentation/home/navigation_area/navigation_dialog_service.h"

#include "core/app_config.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/home_menu/referral/referral_window.h"
#include "presentation/home/navigation_area/support_dialog.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/url_launcher.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

OverlayHost *hostFor(QWidget *context)
{
    // A null context is allowed and leads to the primary host, as does a context without a host.
    // The result can still be null, so callers check it.
    auto *host = context ? OverlayHost::of(context) : nullptr;
    return host ? host : OverlayHost::primary();
}

NavigationDialogService::DialogOpener &settingsOpener()
{
    // Created on first use, so it is ready however early an opener is installed; returned by
    // reference so that the setter can replace it.
    static NavigationDialogService::DialogOpener opener;
    return opener;
}

} // namespace

void NavigationDialogService::showSupportDialog(QWidget *context)
{
    auto *host = hostFor(context);
    if (!host)
        return;
    const auto &config = AppConfig::instance();
    host->showDialog(
        new SupportDialog(config.supportEmail(), QUrl(config.communityInvitationUrl(), QUrl::StrictMode)));
}

void NavigationDialogService::showReferralDialog(QWidget *context, AppScope &scope)
{
    // The window itself moves the next timed pop-up when it opens.
    ReferralWindow::show(context, makeReferralWindowContext(scope));
}

void NavigationDialogService::showSettingsDialog(QWidget *context, AppScope &scope)
{
    if (const auto &opener = settingsOpener())
        opener(context, scope);
    else
        showComingLater(context, u"User Settings"_s);
}

void NavigationDialogService::openDocumentation()
{
    // In strict mode a malformed configured address yields an invalid QUrl instead of a silently
    // corrected one.
    openExternalUrl(QUrl(AppConfig::instance().documentationUrl(), QUrl::StrictMode));
}

void NavigationDialogService::setSettingsDialogOpener(DialogOpener opener)
{
    settingsOpener() = std::move(opener);
}

void NavigationDialogService::showComingLater(QWidget *context, const QString &title)
{
    if (auto *host = hostFor(context))
        host->showDialog(new NoticeDialog(title, u"%1 comes with a later version of Vesparo."_s.arg(title)));
}

} // namespace vesparo
