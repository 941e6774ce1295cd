/*
 * Builds the bundle of blocs, callbacks and settings that the subscription widgets work with.
 * `makeSubscriptionContext()` fills it from the application scope and the router, and takes the
 * save dialog from a process-wide override if one is set, otherwise from Qt's file dialog. The
 * override is copied when a context is made, so existing contexts keep the chooser they have.
 */
#include "presentation/home/subscription/shared/subscription_context.h"

#include "core/app_config.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "route/app_router.h"
#include "utils/url_launcher.h"

#include <QFileDialog>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Returns a reference to a function-local static, so the setter and the factory work on the same
// object and it exists from its first use.
SavePathChooser &savePathOverride()
{
    static SavePathChooser chooser;
    return chooser;
}

// "csv" of "CSV (*.csv)": the extension of the filter's first pattern.
QString suffixOfFilter(const QString &filter)
{
    // Only the first match counts: "Data (*.txt *.csv)" gives "txt", while "All (*)" has no
    // extension and gives an empty string.
    static const QRegularExpression pattern(u"\\*\\.([A-Za-z0-9]+)"_s);
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Blocks in `exec()` until the user answers. An accepted dialog without a usable path is treated
// like a cancelled one.
std::optional<QString> platformSavePath(QWidget *parent, const QString &title, const QString &suggestedName,
                                        const QString &filter)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension takes the filter's, and the dialog asks before replacing that file.
    dialog.setDefaultSuffix(suffixOfFilter(filter));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

} // namespace

void setSubscriptionSavePathChooser(SavePathChooser chooser) { savePathOverride() = std::move(chooser); }

// `currentPath` captures the router by reference, so the router must outlive the context and its
// copies. It returns an empty path while the router has no location.
SubscriptionContext makeSubscriptionContext(AppScope &scope, AppRouter &router)
{
    return SubscriptionContext{
        .userSettings = scope.userSettingsBloc(),
        .usage = scope.usageBloc(),
        .caseList = scope.caseListBloc(),
        .userEvents = scope.userEventBloc(),
        .clock = scope.clock(),
        .handleError = [errors = scope.errorHandlingService()](
                           const std::exception_ptr &error) { errors->handleError(error); },
        .currentPath =
            [&router] { return router.hasLocation() ? router.current().location.path : QString(); },
        .openUrl = [](const QUrl &url) { return openExternalUrl(url); },
        .logPurchase =
            [firebase = scope.firebaseProvider()](const QString &description) {
                // The provider may be null, and then the purchase is not logged.
                if (firebase)
                    firebase->logPurchase(description);
            },
        .chooseSavePath = savePathOverride() ? savePathOverride() : SavePathChooser(&platformSavePath),
        .billingPortalUrl = AppConfig::instance().value(u"billing_portal_url"_s),
    };
}

} // namespace vesparo
