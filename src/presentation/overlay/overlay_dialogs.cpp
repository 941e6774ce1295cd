#include "presentation/overlay/overlay_dialogs.h"

#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/overlay/overlay_host.h"

#include <QDebug>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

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
    return discardResult(host->showDialog(new NoticeDialog(title, message), std::move(options))->result());
}

QCoro::Task<bool> confirm(QWidget *context, const QString &message, OverlayOptions options)
{
    auto *host = hostFor(context);
    if (!host)
        return no();
    auto *dialog = new WarningDialog(message, {}, {});
    auto *route = host->showDialog(dialog, std::move(options));
    QObject::connect(dialog->noButton(), &QPushButton::clicked, route, [route] { route->pop(false); });
    QObject::connect(dialog->yesButton(), &QPushButton::clicked, route, [route] { route->pop(true); });
    return isTrue(route->result());
}

QCoro::Task<QVariant> showGeneralBottomSheet(QWidget *context, std::optional<QString> title, QWidget *child,
                                             OverlayOptions options)
{
    auto *host = hostFor(context);
    if (!host) {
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

void showErrorNotice(const QString &message)
{
    if (auto *host = OverlayHost::primary())
        host->showDialog(new NoticeDialog(u"Error"_s, message));
}

} // namespace vesparo
