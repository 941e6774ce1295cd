/*
 * Paints a square check box in one of two looks and sizes the widget to match. The drawing sits in
 * a static function that needs no widget, so other painting code can share it; paintEvent only
 * passes it the centred square and the checked state.
 */
#include "presentation/components/row_check_box.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

RowCheckBox::RowCheckBox(Look look, QWidget *parent)
    : QCheckBox(parent)
    , m_look(look)
{
    setObjectName(u"RowCheckBox"_s);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RowCheckBox::~RowCheckBox() = default;

QSize RowCheckBox::sizeHint() const
{
    const int side = m_look == Look::glyph ? kGlyphSize : kBoxSize;
    return {side, side};
}

void RowCheckBox::paint(QPainter &painter, const QRectF &rect, Look look, bool checked)
{
    const auto &t = kMyLightTheme;
    const QColor ink = t.color(checked ? t.primary : t.secondaryText);
    if (look == Look::glyph) {
        paintMaterialIcon(painter, rect, checked ? u"check_box"_s : u"check_box_outline_blank"_s, ink);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(checked ? ink : QColor(Qt::white));
    // The 2 px pen straddles the path, so the path moves in by 1 px: an 18 px square gives a 16 px
    // path whose outline still ends at the square's edge.
    const QRectF inner = rect.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(inner, 2, 2);
    if (checked)
        paintMaterialIcon(painter, inner, u"check"_s, Qt::white);
    painter.restore();
}

void RowCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSize side = sizeHint();
    const QRectF square(QPointF((width() - side.width()) / 2.0, (height() - side.height()) / 2.0), side);
    paint(painter, square, m_look, isChecked());
}

} // namespace vesparo
