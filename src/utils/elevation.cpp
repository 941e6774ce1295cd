/*
 * Paints a soft shadow by stacking translucent rounded rectangles, whose overlap is darkest close
 * to the given rectangle; the control itself has to be painted afterwards, on top.
 */
#include "utils/elevation.h"

#include <QPainter>
#include <QPainterPath>

namespace vesparo {

void paintElevation(QPainter &painter, const QRectF &rect, qreal radius, int elevation)
{
    if (elevation <= 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Concentric rounded rectangles, fainter as they grow, shifted down a little like a light from above.
    const int steps = std::min(elevation, 12);
    const qreal spread = elevation * 0.75;
    const qreal drop = elevation * 0.3;
    for (int i = steps; i >= 1; --i) {
        const qreal t = qreal(i) / steps;
        const qreal grow = spread * t;
        // The outermost layer (t = 1) gets alpha 3; with 12 steps the innermost (t = 1/12) gets
        // about 27.
        const int alpha = qRound(28.0 * (1.0 - t) * (1.0 - t) + 3);
        painter.setBrush(QColor(16, 24, 40, alpha));
        painter.drawRoundedRect(rect.adjusted(-grow, -grow + drop, grow, grow + drop), radius + grow,
                                radius + grow);
    }
    painter.restore();
}

} // namespace vesparo
