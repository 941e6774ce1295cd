/*
 * Paints a navigation entry from three flags: selected, expanded and hovered. The owner sets the
 * first two, the mouse events the third, and each change schedules a repaint in which paintEvent()
 * picks background, ink and font weight. Only the expanded flag also affects the size hint, so
 * setExpanded() notifies the layout as well. The label is kept as the button's own text, even
 * while just the icon is drawn.
 */
#include "presentation/home/navigation_area/nav_button.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QPainter>

namespace vesparo {

NavButton::NavButton(const QString &label, const QString &iconName, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void NavButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void NavButton::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // Collapsed, the icon alone says too little: the label becomes the hint.
    setToolTip(expanded ? QString() : text());
    updateGeometry();
    update();
}

QSize NavButton::sizeHint() const
{
    const int iconOnly = 2 * kIconLeft + kIconSize;
    if (!m_expanded)
        return {iconOnly, kHeight};
    // Measured in bold even when not selected, so selecting an entry does not change its width. At
    // this width the text gets 2 px more than its bold advance: 42 + 12 + advance, less 44 on the
    // left and 8 on the right in paintEvent().
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    return {iconOnly + 12 + QFontMetrics(bold).horizontalAdvance(text()), kHeight};
}

// Leaves out the label, so a layout may make an expanded entry narrower than its text, which
// paintEvent() then elides.
QSize NavButton::minimumSizeHint() const { return {2 * kIconLeft + kIconSize, kHeight}; }

void NavButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void NavButton::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected || m_hovered || isDown()) {
        p.setPen(Qt::NoPen);
        // Selected or pressed takes precedence over hover, so moving the mouse over a selected
        // entry does not change its background.
        p.setBrush(t.color(m_selected || isDown() ? t.lightGrey : t.surfaceTint));
        p.drawRoundedRect(box, 8, 8);
    }
    if (hasFocus()) {
        p.setPen(QPen(t.color(t.primary), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 8, 8);
    }
    const QColor ink = t.color(m_selected ? t.primary : t.text);
    const QRectF iconRect(kIconLeft, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    paintMaterialIcon(p, iconRect, m_iconName, ink);
    if (!m_expanded)
        return;
    QFont f = font();
    f.setWeight(m_selected ? QFont::Bold : QFont::Normal);
    p.setFont(f);
    p.setPen(ink);
    const int left = kIconLeft + kIconSize + 12;
    const QRect textRect(left, 0, width() - left - 8, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace vesparo
