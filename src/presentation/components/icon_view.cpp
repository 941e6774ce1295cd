/*
 * Paints one icon-font glyph into a fixed square of the given size. The setters store a new name
 * or color and schedule a repaint, and painting uses the palette's disabled text color while the
 * widget is disabled.
 */
#include "presentation/components/icon_view.h"

#include "utils/material_icons.h"

#include <QPainter>

namespace vesparo {

IconView::IconView(const QString &name, int size, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
    , m_color(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void IconView::setName(const QString &name)
{
    m_name = name;
    update();
}

void IconView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintMaterialIcon(p, rect(), m_name,
                      isEnabled() ? m_color : palette().color(QPalette::Disabled, QPalette::Text));
}

} // namespace vesparo
