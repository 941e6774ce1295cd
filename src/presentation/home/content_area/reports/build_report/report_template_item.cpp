/*
 * Draws one report template as a card in an item view: a radio mark at the left, then a title with
 * an optional badge before its first line, and a description below. sizeHint() and paint() break
 * the text with the same helpers, fonts and width, so the height reserved fits what is drawn. A
 * change to the layout in one of them has to be made in the other too. Nothing is kept between
 * calls; everything comes from the index's roles and the style option.
 */
#include "presentation/home/content_area/reports/build_report/report_template_item.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kPad = 10;
constexpr int kRadio = 20;
constexpr int kGap = 8;
constexpr int kLineGap = 4;

QFont badgeFont() { return textFont(text_styles::kBadge); }

QFont descriptionFont() { return textFont(text_styles::kCaption); }

QFont titleFont() { return textFont(text_styles::kBodyMedium); }

// The viewport's width is preferred because the rectangle passed to sizeHint() need not be the
// item's final one, and a different width would break lines differently. A viewport 300 wide
// leaves 300 - 20 - 20 - 8 = 252 for text; one 80 wide would leave 32 and is raised to 60.
int textWidth(const QStyleOptionViewItem &option)
{
    int width = option.rect.width();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        width = view->viewport()->width();
    return std::max(60, width - 2 * kPad - kRadio - kGap);
}

// Lays `text` out in `width`, the first line shortened by `indent`; returns the height.
qreal layoutText(QTextLayout &layout, int width, int indent)
{
    layout.beginLayout();
    qreal y = 0;
    bool first = true;
    // createLine() returns an invalid line once the text is used up. Each line needs its width
    // before its height is read, because the width decides which text falls on it.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(first ? width - indent : width);
        line.setPosition(QPointF(first ? indent : 0, y));
        y += line.height();
        first = false;
    }
    layout.endLayout();
    return y;
}
} // namespace

ReportTemplateItem::ReportTemplateItem(QObject *parent)
    : QStyledItemDelegate(parent)
{}

ReportTemplateItem::~ReportTemplateItem() = default;

// The badge sits 1 pixel below the origin, with 6 pixels of room on each side of its word and 2
// above and below. Its size does not depend on the origin, so sizeHint() can pass an empty point
// just to get the width.
QRect ReportTemplateItem::badgeRect(const QPoint &origin)
{
    const QFontMetrics metrics(badgeFont());
    return QRect(origin + QPoint(0, 1),
                 QSize(metrics.horizontalAdvance(u"Custom"_s) + 12, metrics.height() + 4));
}

QSize ReportTemplateItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = textWidth(option);
    const bool badge = index.data(CustomBadgeRole).toBool();
    const int indent = badge ? badgeRect({}).width() + 6 : 0;
    QTextLayout title(index.data(TitleRole).toString(), titleFont());
    QTextLayout description(index.data(DescriptionRole).toString(), descriptionFont());
    const qreal height = layoutText(title, width, indent) + kLineGap + layoutText(description, width, 0);
    // Line heights can be fractional, so the sum is rounded up to keep the last line from being
    // clipped. A title of 34, the gap of 4 and a description of 15 make 53, and the padding brings
    // that to 73.
    return QSize(width, int(std::ceil(height)) + 2 * kPad);
}

void ReportTemplateItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto &t = kMyLightTheme;
    // The view uses one painter for many items, so pen, font and render hints are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = index.data(SelectedRole).toBool();
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QColor accent = t.color(t.primary);
    QPainterPath frame;
    // Moving the frame in by half a pixel centres its one-pixel outline on whole pixels, which
    // keeps it crisp under antialiasing.
    frame.addRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Selection takes precedence over hover, so a chosen card looks the same under the pointer.
    painter->fillPath(frame, selected  ? t.color(kThemeColours.primaryTint)
                             : hovered ? t.color(kThemeColours.panel)
                                       : QColor(Qt::white));
    painter->setPen(QPen(selected ? accent : t.color(t.lightGrey), 1));
    painter->drawPath(frame);

    const QRect inner = option.rect.adjusted(kPad, kPad, -kPad, -kPad);
    icon(selected ? u"radio_button_checked" : u"radio_button_unchecked", accent)
        .paint(painter, QRect(inner.left(), inner.top(), kRadio, kRadio));

    const int width = textWidth(option);
    const QPoint origin(inner.left() + kRadio + kGap, inner.top());
    int indent = 0;
    if (index.data(CustomBadgeRole).toBool()) {
        const QRect badge = badgeRect(origin);
        QPainterPath box;
        box.addRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->fillPath(box, t.color(kThemeColours.badgeFill));
        painter->setPen(QPen(accent, 1));
        painter->drawPath(box);
        painter->setFont(badgeFont());
        painter->drawText(badge, Qt::AlignCenter, u"Custom"_s);
        // The title's first line starts 6 pixels after the badge; later lines return to the left
        // edge. sizeHint() adds the same 6.
        indent = badge.width() + 6;
    }
    QTextLayout title(index.data(TitleRole).toString(), titleFont());
    const qreal titleHeight = layoutText(title, width, indent);
    painter->setPen(t.color(t.strongText));
    title.draw(painter, origin);
    QTextLayout description(index.data(DescriptionRole).toString(), descriptionFont());
    // The returned height is not needed here, but the call must be made: a QTextLayout has no
    // lines to draw until it has been laid out.
    layoutText(description, width, 0);
    painter->setPen(t.color(t.secondaryText));
    description.draw(painter, origin + QPointF(0, titleHeight + kLineGap));
    painter->restore();
}

} // namespace vesparo
