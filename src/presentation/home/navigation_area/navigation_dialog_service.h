#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vesparo {

class AppScope;

// The dialogs and addresses that the navigation opens. Each dialog shows over the window of `context`.
class NavigationDialogService final {
public:
    NavigationDialogService() = delete;

    // "Support and Community": live support, the support e-mail address and the community invitation.
    // A tap outside closes it.
    static void showSupportDialog(QWidget *context);
    // The referral programme's window; every opening puts the timed pop-up off for 30 days.
    static void showReferralDialog(QWidget *context, AppScope &scope);
    // The settings window on its main page.
    static void showSettingsDialog(QWidget *context, AppScope &scope);
    // The documentation site in the browser.
    static void openDocumentation();

    // Opens the settings window; until one is installed, "User Settings" shows a notice naming it.
    using DialogOpener = std::function<void(QWidget *context, AppScope &scope)>;
    static void setSettingsDialogOpener(DialogOpener opener);

    // A notice titled `title` saying that the window comes with a later version.
    static void showComingLater(QWidget *context, const QString &title);

    static inline const QString kSupportTitle = QStringLiteral("Support and Community");
};

} // namespace vesparo
