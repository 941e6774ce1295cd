#pragma once

#include <QRectF>

class QPainter;

namespace vesparo {

// A soft shadow under a rounded rectangle, drawn by its parent (a graphics effect would re-render the
// whole subtree on every repaint). `elevation` is roughly the shadow's spread in pixels.
void paintElevation(QPainter &painter, const QRectF &rect, qreal radius, int elevation);

} // namespace vesparo
