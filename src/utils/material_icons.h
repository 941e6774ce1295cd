#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QStringView>

#include <optional>

class QPainter;

namespace vesparo {

// Material icons by their Material names ("warning", "lock", "lightbulb"), drawn from the embedded icon
// font so that they stay sharp at every size and take any colour. The font is read on its own, not
// through the font database, so no system font of the same name can stand in for it.

// The font's code point for `name`, or nothing for an unknown name.
std::optional<char16_t> materialCodepoint(QStringView name);

// A scalable icon in `color`; the disabled mode draws it in the disabled grey. An unknown name gives an
// empty icon (and a warning in the log), never a wrong glyph.
QIcon icon(QStringView name, QColor color = {});

// Draws the glyph centred in `rect`, as large as the rectangle's shorter side.
void paintMaterialIcon(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color);

} // namespace vesparo
