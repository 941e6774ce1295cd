/*
 * Builds a dialog with a title, a message and an "OK" button that announces the press and then
 * closes the route.
 */
#include "presentation/components/notice_dialog.h"

#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

NoticeDialog::NoticeDialog(const QString &title, const QString &message, QWidget *parent)
    : AlertDialogFrame(parent)
    , m_title(title)
    , m_message(message)
{
    setObjectName(u"NoticeDialog"_s);
    const auto &t = kMyLightTheme;
    setTitle(wrappingLabel(title, 350, t.dialogTitle(), t.color(t.strongText), this));
    setContent(wrappingLabel(message, 350, t.bodyMedium(), t.color(t.strongText), this));
    m_ok = addButton(u"OK"_s);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Emitted before the route is popped, so listeners run while the dialog is still up.
        // Outside a route the signal is all that happens.
        Q_EMIT okPressed();
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
}

NoticeDialog::~NoticeDialog() = default;

} // namespace vesparo
