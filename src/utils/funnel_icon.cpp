/*
 * Paints one funnel outline at four sizes, each at pixel ratios 1 and 2, and gathers the eight
 * pixmaps in one icon.
 */
#include "utils/funnel_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vesparo {

QIcon outlinedFunnelIcon(const QColor &color)
{
    QIcon result;
    for (const int size : {16, 24, 32, 48}) {
        for (const qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap(QSize(size, size) * ratio);
            // Set before the painter opens, so it draws in logical units: size 16 at ratio 2 has
            // 32 pixels but still scales by 16 / 24.
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(size / 24.0, size / 24.0);
            QPainterPath funnel;
            funnel.moveTo(4.5, 5);
            funnel.lineTo(19.5, 5);
            funnel.lineTo(13.8, 12.6);
            funnel.lineTo(13.8, 19);
            funnel.lineTo(10.2, 19);
            funnel.lineTo(10.2, 12.6);
            funnel.closeSubpath();
            // The pen scales with the grid: 2 units come out 4 wide at size 48.
            painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(funnel);
            painter.end();
            result.addPixmap(pixmap);
        }
    }
    return result;
}

} // namespace vesparo
