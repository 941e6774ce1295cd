/*
 * Draws a checkable button as a rounded track with a round knob. QAbstractButton holds the on and
 * off state and the toggling, so the painting only reads it.
 */
#include "presentation/home/organizations/team_switch.h"

#include "utils/my_light_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace vesparo {

TeamSwitch::TeamSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

TeamSwitch::~TeamSwitch() = default;

void TeamSwitch::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    QColor trackColor = isChecked() ? t.color(t.primary) : t.color(t.disabledGrey);
    if (!isEnabled())
        trackColor.setAlphaF(0.5);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    p.fillPath(path, trackColor);
    const qreal knob = height() - 4;
    // At the fixed size of 44 by 26 the knob is 22 wide: on, it starts at 20, off, at 2, which
    // leaves 2 pixels at either end.
    const qreal x = isChecked() ? width() - knob - 2 : 2;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.drawEllipse(QRectF(x, 2, knob, knob));
}

} // namespace vesparo
