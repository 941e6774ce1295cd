#pragma once

#include <QString>

class QPainter;
class QRectF;

namespace vesparo {

// The program's own mark, a vector in the resources.
inline const QString kProductLogoPath = QStringLiteral(":/assets/logo/vesparo_logo.svg");

// Paints the mark into `target`, keeping its square shape.
void paintProductLogo(QPainter &painter, const QRectF &target);

} // namespace vesparo
