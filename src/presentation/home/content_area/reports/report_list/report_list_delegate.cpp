/*
 * Paints report rows and works out where their action buttons lie. The owner sets the layout mode,
 * window width and access; paint() and sizeHint() combine them with the report behind the row.
 * Button geometry comes from placedSlots(), which paintSlots() draws from and which is public, so
 * clicks can be tested against the same rectangles. The setters just store their value, so rows
 * already on screen need a new layout or repaint after a change. Reports are looked up in m_model
 * by row number, so an index must carry that model's rows and not those of a sorting proxy.
 */
#include "presentation/home/content_area/reports/report_list/report_list_delegate.h"

#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "utils/breakpoints.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

struct ChipColours {
    QColor background;
    QColor text;
};

// An unlisted status gets the muted panel colours, in step with the Unknown text of
// reportStatusText().
ChipColours chipColours(const QString &status)
{
    const auto &t = kMyLightTheme;
    if (status == u"ready")
        return {t.color(kThemeColours.readyFill), t.color(kThemeColours.readyText)};
    if (status == u"queue")
        return {t.color(kThemeColours.queuedFill), t.color(kThemeColours.queuedText)};
    if (status == u"refund")
        return {t.color(t.surfaceTint), t.color(kThemeColours.strongSecondaryText)};
    return {t.color(kThemeColours.panel), t.color(t.secondaryText)};
}

} // namespace

ReportListDelegate::ReportListDelegate(const ReportListModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{}

ReportListDelegate::~ReportListDelegate() = default;

QList<ReportListDelegate::PlacedSlot> ReportListDelegate::placedSlots(const QRect &r,
                                                                      const ReportEntity &report) const
{
    QList<PlacedSlot> placed;
    if (m_narrow) {
        // Ready rows carry their buttons at the right; the others have none (every action needs "ready").
        const bool ready = report.status == u"ready";
        // Slots that are not shown are left out here, so the rest close up against the right end.
        const auto slots =
            ReportActions::buildActionButtons(ready, report, m_access, m_hasSelectedCase, false);
        // The area is the lower half of the tile, level with the status text, and ends 16 px short
        // of the right edge.
        const QRect area(r.left(), r.center().y(), r.width() - 16, r.height() / 2);
        const auto rects = ReportActions::slotRects(area, slots.size(), true);
        for (qsizetype i = 0; i < slots.size(); ++i)
            placed.append({slots[i], rects[i]});
        return placed;
    }
    // Below 600 px the wide row has no buttons; paint() uses the same limit, and the two must
    // agree.
    if (m_windowWidth < 600)
        return placed;
    // Blank slots are kept, so an action stays in its column from row to row: four slots of 40 px
    // take 160 of the 200 px, leaving 20 px on both sides.
    const auto slots = ReportActions::buildActionButtons(true, report, m_access, m_hasSelectedCase, true);
    const QRect area(r.right() - kActionsWidth + 1, r.top(), kActionsWidth, r.height());
    const auto rects = ReportActions::slotRects(area, slots.size(), false);
    for (qsizetype i = 0; i < slots.size(); ++i)
        placed.append({slots[i], rects[i]});
    return placed;
}

void ReportListDelegate::paintSlots(QPainter *painter, const QRect &row, const ReportEntity &report,
                                    bool hovered) const
{
    Q_UNUSED(hovered);
    for (const auto &[slot, rect] : placedSlots(row, report)) {
        if (!slot.shown)
            continue;
        const QColor colour =
            kMyLightTheme.color(slot.active ? kMyLightTheme.primary : kThemeColours.mutedIcon);
        paintMaterialIcon(*painter, QRectF(rect.center().x() - 10.5, rect.center().y() - 10.5, 22, 22),
                          slot.icon, colour);
    }
}

int ReportListDelegate::statusWidth() const { return isNarrowWidth(m_windowWidth) ? 120 : 160; }

// No width of its own: the viewport gives each row its width, where a kept hint of the offered width would
// hold rows laid out wide in a window narrowed later.
QSize ReportListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    const auto &report = m_model->reportAt(index.row());
    if (m_narrow) {
        // A narrow row with an unlisted status collapses to height 0; its index still exists, so
        // row numbers keep matching the model.
        const bool known =
            report.status == u"ready" || report.status == u"queue" || report.status == u"refund";
        return {0, known ? 64 : 0};
    }
    return {0, 56};
}

void ReportListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const auto &theme = kMyLightTheme;
    const auto &report = m_model->reportAt(index.row());
    const QRect r = option.rect;
    // The view hands the same painter to the next row, so each return after this needs its
    // restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->fillRect(r, hovered ? theme.color(theme.surfaceTint) : theme.color(theme.canvas));

    QFont body = theme.bodyMedium();
    painter->setFont(body);
    const QString status = reportStatusText(report.status);

    if (m_narrow) {
        // Asks sizeHint() again so that the rule for collapsed rows stays in one place.
        if (sizeHint(option, index).height() == 0) {
            painter->restore();
            return;
        }
        const QRect inner = r.adjusted(16, 8, -16, -8);
        painter->setFont(textFont(text_styles::kBodyMedium));
        painter->setPen(theme.color(theme.text));
        const QRect titleRect(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(report.name, Qt::ElideRight, titleRect.width()));
        painter->setFont(body);
        painter->setPen(theme.color(theme.secondaryText));
        painter->drawText(QRect(inner.left(), inner.center().y(), inner.width(), inner.height() / 2),
                          Qt::AlignLeft | Qt::AlignVCenter, status);
        paintSlots(painter, r, report, hovered);
        // Separators inset 16 px on both sides.
        painter->setPen(theme.color(theme.lightGrey));
        painter->drawLine(r.left() + 16, r.bottom(), r.right() - 16, r.bottom());
        painter->restore();
        return;
    }

    const int statusWidth = this->statusWidth();
    const bool showActions = m_windowWidth >= 600;
    const int actionsWidth = kActionsWidth;
    const QRect dateRect(r.left(), r.top(), kDateWidth, r.height());
    const QRect actionsRect(r.right() - actionsWidth + 1, r.top(), actionsWidth, r.height());
    const QRect statusRect(actionsRect.left() - statusWidth, r.top(), statusWidth, r.height());
    // The name takes what the other columns leave, with 8 px before the status. In a row 1000 px
    // wide from x 0 with a 160 px status column, the actions start at 800, the status at 640, and
    // the name runs from 185 with width 447.
    const QRect nameRect(dateRect.right() + 1 + kNameIndent, r.top(),
                         statusRect.left() - dateRect.right() - 1 - kNameIndent - 8, r.height());

    // Date after a clock icon.
    paintMaterialIcon(*painter, QRectF(dateRect.left() + 12, r.center().y() - 8, 16, 16), u"schedule",
                      theme.color(theme.secondaryText));
    painter->setPen(theme.color(theme.text));
    // The fixed locale keeps English month names on any system, while the day follows local time.
    const QString date = QLocale(u"en_US"_s).toString(report.dateCreated.toLocalTime(), u"MMM d, yyyy"_s);
    painter->drawText(dateRect.adjusted(34, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, date);

    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(report.name, Qt::ElideRight, nameRect.width()));

    // The status chip.
    painter->setFont(textFont(text_styles::kCaptionSemiBold));
    // The chip is the text plus 10 px on each side, capped 16 px below the column width: a 50 px
    // text gives 70, and the cap is 144 in a 160 px column.
    const int chipWidth = std::min(statusWidth - 16, painter->fontMetrics().horizontalAdvance(status) + 20);
    const QRectF chip(statusRect.left() + (statusRect.width() - chipWidth) / 2.0, r.center().y() - 12,
                      chipWidth, 24);
    const auto colours = chipColours(report.status);
    QPainterPath path;
    // Radius 12 on a height of 24 rounds the ends into half circles.
    path.addRoundedRect(chip, 12, 12);
    painter->fillPath(path, colours.background);
    painter->setPen(colours.text);
    painter->drawText(chip, Qt::AlignCenter, status);
    if (showActions)
        paintSlots(painter, r, report, hovered);

    painter->setPen(theme.color(theme.lightGrey));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

} // namespace vesparo
