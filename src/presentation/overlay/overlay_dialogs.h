#pragma once

#include "presentation/overlay/overlay_route.h"
#include "presentation/overlay/snack_bar.h"

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vesparo {

class OverlayHost;

// The awaitable forms of the shared dialogs, shown by the overlay of `context`'s window (the main
// window's when `context` is null). Each shows at once; awaiting only waits for the answer:
//     if (co_await confirm(this, u"Delete this case?"_s)) ...
// Callers that are widgets guard `this` with a QPointer after the co_await.

// A `NoticeDialog`; resumes after "OK" or a dismissal.
QCoro::Task<> showNotice(QWidget *context, const QString &title, const QString &message,
                         OverlayOptions options = {});

// A `WarningDialog`: true for "Yes"; false for "No" and for a dismissal.
QCoro::Task<bool> confirm(QWidget *context, const QString &message, OverlayOptions options = {});

// A `GeneralBottomSheet` around `child`; the value its route was popped with (invalid when dismissed).
QCoro::Task<QVariant> showGeneralBottomSheet(QWidget *context, std::optional<QString> title, QWidget *child,
                                             OverlayOptions options = {});

void showSnackBar(QWidget *context, const QString &text, SnackBarStyle style = SnackBarStyle::Normal);

// The "Error" notice over the main window, not awaited. Does nothing before the window exists.
void showErrorNotice(const QString &message);

// The "Error" notice on `host`: while one with the same text is open, that one (whose result every
// caller may await); otherwise a new one. `showNotice` titled "Error" goes through here too.
OverlayRoute *showErrorDialog(OverlayHost *host, const QString &message, OverlayOptions options = {});

// Once `route` closes, the keyboard goes on to `field`, the control its message is about, rather than back
// to where it was (after a click, the button that sent the form, which waited hidden or disabled), unless
// it has moved on outside `form` meanwhile.
void giveKeyboardToFieldOnClose(OverlayRoute *route, QWidget *field, const QWidget *form);

} // namespace vesparo
