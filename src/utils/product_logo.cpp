#include "utils/product_logo.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vesparo {

void paintProductLogo(QPainter &painter, const QRectF &target)
{
    // Parsed once: the progress row repaints many times a second while it sweeps.
    static QSvgRenderer renderer(kProductLogoPath);
    const qreal side = std::min(target.width(), target.height());
    renderer.render(&painter, QRectF(target.center() - QPointF(side, side) / 2, QSizeF(side, side)));
}

} // namespace vesparo
