/*
 * Opens the shared windows on the overlay of a widget's window and turns each answer into a task.
 * The functions that return a task are plain functions, not coroutines: they find the host, push
 * the route at once and wrap its `result()`, so the window opens even if nobody awaits. With no
 * host they return a finished task that carries the same answer as a dismissal. Notices titled
 * "Error" pass through `showErrorDialog`, which reuses an open dialog with the same text.
 */
#include "presentation/overlay/overlay_dialogs.h"

#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/overlay/overlay_host.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Falls back to the main window's host both for a null `context` and for a window without a host;
// still null when there is no primary one, so callers check.
OverlayHost *hostFor(QWidget *context)
{
    auto *host = context ? OverlayHost::of(context) : nullptr;
    return host ? host : OverlayHost::primary();
}

QCoro::Task<> discardResult(QCoro::Task<QVariant> result) { co_await std::move(result); }

QCoro::Task<bool> isTrue(QCoro::Task<QVariant> result)
{
    const QVariant value = co_await std::move(result);
    co_return value.isValid() && value.toBool();
}

QCoro::Task<> nothing() { co_return; }

const QString kErrorTitle = u"Error"_s;

// The open "Error" dialog that shows `message`, if any.
OverlayRoute *openErrorDialog(OverlayHost *host, const QString &message)
{
    // `routes()` also lists a route that waits unseen beneath a veil, so repeating its message
    // opens no second dialog.
    for (OverlayRoute *route : host->routes()) {
        const auto *notice = qobject_cast<NoticeDialog *>(route->content());
        if (notice && !route->isFinished() && notice->title() == kErrorTitle && notice->message() == message)
            return route;
    }
    return nullptr;
}
QCoro::Task<bool> no() { co_return false; }
QCoro::Task<QVariant> noValue() { co_return QVariant(); }

} // namespace

QCoro::Task<> showNotice(QWidget *context, const QString &title, const QString &message,
                         OverlayOptions options)
{
    auto *host = hostFor(context);
    if (!host) {
        qWarning().noquote() << "No window to show the notice" << title;
        return nothing();
    }
    if (title == kErrorTitle)
        return discardResult(showErrorDialog(host, message, std::move(options))->result());
    return discardResult(host->showDialog(new NoticeDialog(title, message), std::move(options))->result());
}

QCoro::Task<bool> confirm(QWidget *context, const QString &message, OverlayOptions options)
{
    auto *host = hostFor(context);
    if (!host)
        return no();
    auto *dialog = new WarningDialog(message, {}, {});
    auto *route = host->showDialog(dialog, std::move(options));
    // A dismissal pops with an invalid value instead, which `isTrue` reads as false.
    QObject::connect(dialog->noButton(), &QPushButton::clicked, route, [route] { route->pop(false); });
    QObject::connect(dialog->yesButton(), &QPushButton::clicked, route, [route] { route->pop(true); });
    return isTrue(route->result());
}

QCoro::Task<QVariant> showGeneralBottomSheet(QWidget *context, std::optional<QString> title, QWidget *child,
                                             OverlayOptions options)
{
    auto *host = hostFor(context);
    if (!host) {
        // No route takes `child` over on this path, so it would leak.
        delete child;
        return noValue();
    }
    return host->showBottomSheet(new GeneralBottomSheet(std::move(title), child), std::move(options))
        ->result();
}

void showSnackBar(QWidget *context, const QString &text, SnackBarStyle style)
{
    if (auto *host = hostFor(context))
        host->showSnackBar(text, style);
}

OverlayRoute *showErrorDialog(OverlayHost *host, const QString &message, OverlayOptions options)
{
    // One failure often reaches the user by two paths (a screen and the shared error handling), and a
    // retried request fails the same way again: one dialog says it once.
    if (auto *open = openErrorDialog(host, message))
        return open;
    // `options` counts only here: a reused dialog keeps those it was opened with.
    return host->showDialog(new NoticeDialog(kErrorTitle, message), std::move(options));
}

void giveKeyboardToFieldOnClose(OverlayRoute *route, QWidget *field, const QWidget *form)
{
    if (!route || !field)
        return;
    // `finished` comes after `pop` has handed the focus back, so this overrides that choice. With
    // `field` as receiver, the connection ends if the field is destroyed first.
    QObject::connect(route, &OverlayRoute::finished, field, [field, form = QPointer<const QWidget>(form)] {
        const QWidget *now = QApplication::focusWidget();
        // No focus at all counts as inside; when `form` is null or gone, nothing else does.
        const bool inForm = !now || (form && (now == form || form->isAncestorOf(now)));
        if (inForm && field->isVisible() && field->isEnabled())
            field->setFocus(Qt::OtherFocusReason);
    });
}

void showErrorNotice(const QString &message)
{
    if (auto *host = OverlayHost::primary())
        showErrorDialog(host, message);
}

} // namespace vesparo
