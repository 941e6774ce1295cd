#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QUrl;
class QWidget;

namespace vesparo {

class AppRouter;
class AppScope;
class CaseListBloc;
class Clock;
class UsageBloc;
class UserEventBloc;
class UserSettingsBloc;

// The save-file dialog: the chosen path, or none when cancelled.
using SavePathChooser = std::function<std::optional<QString>(
    QWidget *parent, const QString &title, const QString &suggestedName, const QString &filter)>;

// What the subscription page, its plan dialog and its usage history work with, handed in by whoever
// builds the page: the application-wide holders, the error dialog, the browser and the save dialog.
struct SubscriptionContext {
    std::shared_ptr<UserSettingsBloc> userSettings;
    std::shared_ptr<UsageBloc> usage;
    std::shared_ptr<CaseListBloc> caseList;
    std::shared_ptr<UserEventBloc> userEvents;
    std::shared_ptr<Clock> clock;
    std::function<void(const std::exception_ptr &)> handleError;
    // The path of the page shown now, without its query.
    std::function<QString()> currentPath;
    // Hands an address to the browser; whether it was.
    std::function<bool(const QUrl &)> openUrl;
    // Writes the purchase to the console log when somebody is signed in.
    std::function<void(const QString &description)> logPurchase;
    SavePathChooser chooseSavePath;
    QString billingPortalUrl;
};

// The context of the signed-in window, from the application scope and its router.
SubscriptionContext makeSubscriptionContext(AppScope &scope, AppRouter &router);

// Replaces the platform's save-file dialog of the pages made from now on, for tests; an empty function
// restores it.
void setSubscriptionSavePathChooser(SavePathChooser chooser);

} // namespace vesparo
