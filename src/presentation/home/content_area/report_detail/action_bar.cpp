/*
 * Lays out the copy button followed by an initially empty layout that others fill, and paints its
 * own translucent rounded background. A click runs the callback given at construction.
 */
#include "presentation/home/content_area/report_detail/action_bar.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {

ActionBar::ActionBar(std::function<void()> onCopy, QWidget *parent)
    : QFrame(parent)
    , m_copy(new QToolButton(this))
    , m_exportSlot(new QHBoxLayout)
{
    setObjectName(u"reportActionBar"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    m_copy->setObjectName(u"copySectionButton"_s);
    m_copy->setIcon(icon(u"content_copy", kMyLightTheme.color(kMyLightTheme.secondaryText)));
    m_copy->setIconSize(QSize(18, 18));
    m_copy->setToolTip(u"Copy"_s);
    m_copy->setAutoRaise(true);
    m_copy->setCursor(Qt::PointingHandCursor);
    // The callback lives in the connection, not in a member; an empty one makes the click do
    // nothing.
    connect(m_copy, &QToolButton::clicked, this, [onCopy = std::move(onCopy)] {
        if (onCopy)
            onCopy();
    });
    row->addWidget(m_copy);
    m_exportSlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_exportSlot);
}

void ActionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kMyLightTheme.color(kMyLightTheme.disabledGrey));
    // An alpha of 204 out of 255 is 80 % opaque, so what lies beneath shows faintly.
    painter.setBrush(QColor(255, 255, 255, 204));
    // The half-pixel inset keeps the 1 px outline inside the widget: at a width of 100 it runs
    // from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace vesparo
