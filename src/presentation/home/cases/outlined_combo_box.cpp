/*
 * Paints a combo box entirely by itself, without calling QComboBox's own painting, so border,
 * text, placeholder and arrow are all drawn here.
 */
#include "presentation/home/cases/outlined_combo_box.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAbstractItemView>
#include <QPainter>

namespace vesparo {

OutlinedComboBox::OutlinedComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

OutlinedComboBox::~OutlinedComboBox() = default;

void OutlinedComboBox::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled box never takes the highlighted border, even if it still has the focus.
    const bool active = isEnabled() && (hasFocus() || (view() && view()->isVisible()));
    p.setPen(QPen(active ? t.color(t.primary) : t.color(t.disabledGrey), active ? 2 : 1));
    p.setBrush(Qt::white);
    // A pen is centred on its path, so half its width, 1 or 0.5, keeps the border inside the
    // widget.
    const qreal inset = active ? 1 : 0.5;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);

    constexpr int kArrow = 22;
    const QRect arrow(width() - kArrow - 6, (height() - kArrow) / 2, kArrow, kArrow);
    paintMaterialIcon(p, arrow, u"arrow_drop_down", t.color(isEnabled() ? t.secondaryText : t.disabledGrey));
    const bool chosen = currentIndex() >= 0;
    const QString text = chosen ? currentText() : placeholderText();
    p.setFont(font());
    p.setPen(!isEnabled() || !chosen ? t.color(t.secondaryText) : t.color(t.text));
    // At width 200 the arrow starts at 172 and the text runs from 10 to 168. A very narrow box
    // gets width 0 instead of a negative one.
    const QRect textRect(10, 0, std::max(0, arrow.left() - 14), height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

} // namespace vesparo
