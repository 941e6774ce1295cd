#include "presentation/home/content_area/documents/documents_view_helpers.h"

#include "core/external_url.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/url_launcher.h"

#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

int documentsWindowWidth(const QWidget *widget) { return widget->window()->width(); }

void askToConfirm(QWidget *context, const QString &message, std::function<void()> onYes)
{
    auto *host = OverlayHost::of(context);
    if (!host)
        return;
    auto *dialog = new WarningDialog(message, {}, {});
    QObject::connect(dialog->noButton(), &QPushButton::clicked, dialog, [dialog] {
        if (auto *route = OverlayRoute::of(dialog))
            route->pop();
    });
    QObject::connect(dialog->yesButton(), &QPushButton::clicked, dialog, [dialog, onYes = std::move(onYes)] {
        if (onYes)
            onYes();
        if (auto *route = OverlayRoute::of(dialog))
            route->pop();
    });
    host->showDialog(dialog);
}

bool openServiceAddress(const QString &address, const QString &failureMessage,
                        std::function<void(bool opened)> outcome)
{
    const auto url = QUrl(address, QUrl::StrictMode);
    return isWebUrl(url) && openExternalUrl(url, failureMessage, std::move(outcome));
}

void makeReadOnly(QWidget *widget)
{
    widget->setToolTip(kReadAccessOnly);
    widget->setFocusPolicy(Qt::NoFocus);
    for (auto *child : widget->findChildren<QWidget *>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace vesparo
