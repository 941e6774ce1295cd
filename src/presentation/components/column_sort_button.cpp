/*
 * Paints a push button in two passes: the style draws the button without its content, then the
 * name and the icon are drawn by hand from the left, so that the icon follows the name's actual
 * width.
 */
#include "presentation/components/column_sort_button.h"

#include "utils/theme_styles.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace vesparo {

ColumnSortButton::ColumnSortButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(textFont(text_styles::kBodyBold));
}

ColumnSortButton::~ColumnSortButton() = default;

void ColumnSortButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QIcon arrow = option.icon;
    // Text and icon are taken out of the option, or the style would draw them a second time in its
    // own places.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
    const QRect room = rect().adjusted(kPadding, 0, -kPadding, 0);
    // At 100 px wide with a 16 px icon, the padding leaves 84 px and the name gets at most 64 of
    // them.
    const int arrowRoom = arrow.isNull() ? 0 : iconSize().width() + kArrowGap;
    const QString shown =
        fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room.width() - arrowRoom));
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (arrow.isNull())
        return;
    // Measured on the cut text, so the arrow also sits right behind an ellipsis.
    const int left = room.left() + fontMetrics().horizontalAdvance(shown) + (shown.isEmpty() ? 0 : kArrowGap);
    const QRect at(left, (height() - iconSize().height()) / 2, iconSize().width(), iconSize().height());
    arrow.paint(&p, at);
}

} // namespace vesparo
