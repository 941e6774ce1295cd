/*
 * Paints one row per report download and handles the click on its button. The name takes the upper
 * line; the lower line holds a progress bar until the model's ready role is true, and a download
 * button afterwards. Painting and hit testing both get the button's place from
 * `downloadButtonRect`, so the area that reacts is the area drawn. The delegate keeps no state per
 * row: it reads everything from the index and reports a click through `downloadRequested`.
 */
#include "presentation/report_download/report_download_item.h"

#include "presentation/report_download/report_download_list_model.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kSide = 20;
constexpr int kTop = 8;
constexpr int kLine = 20;
constexpr int kGap = 8;
constexpr int kIconSize = 16;
const QString kDownload = u"Download"_s;

QFont nameFont() { return textFont(text_styles::kBody); }

QFont smallFont() { return textFont(text_styles::kCaptionMedium); }

QRect lineOne(const QRect &row)
{
    return {row.left() + kSide, row.top() + kTop, row.width() - 2 * kSide, kLine};
}

QRect lineTwo(const QRect &row)
{
    // In a row whose top is 0, the first line covers 8 to 28 and this one starts at 36 (8 + 20 +
    // 8).
    return {row.left() + kSide, row.top() + kTop + kLine + kGap, row.width() - 2 * kSide,
            ReportDownloadItem::kBarHeight};
}

} // namespace

ReportDownloadItem::ReportDownloadItem(QObject *parent)
    : QStyledItemDelegate(parent)
{}

ReportDownloadItem::~ReportDownloadItem() = default;

QRect ReportDownloadItem::downloadButtonRect(const QRect &row)
{
    const QRect line = lineTwo(row);
    // The width is the label plus the 16 pixel icon, 4 between them and 8 of padding at each end.
    // `paint` uses the same 8 and 4, so a change here has to be made there too.
    const int width = QFontMetrics(smallFont()).horizontalAdvance(kDownload) + kIconSize + 4 + 16;
    // `QRect::right()` is the last pixel inside, hence the + 1. In a 300 wide row starting at 0
    // the line ends at 279, so a 100 wide button starts at 180 and also ends at 279. It stands 2
    // pixels above and below the line.
    return {line.right() - width + 1, line.top() - 2, width, line.height() + 4};
}

QSize ReportDownloadItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The view may ask before the rectangle has a width; 300 stands in then.
    return {option.rect.width() > 0 ? option.rect.width() : 300, kRowHeight};
}

void ReportDownloadItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto &t = kMyLightTheme;
    const bool ready = index.data(ReportDownloadListModel::ReadyRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QRect title = lineOne(option.rect);
    if (!ready) {
        paintMaterialIcon(*painter,
                          QRect(title.left(), title.top() + (kLine - kIconSize) / 2, kIconSize, kIconSize),
                          u"hourglass_empty", t.color(kThemeColours.warning));
        // The title has to shrink before the text is elided below, since the elision uses its
        // width; otherwise a long name would run past the line's right end.
        title.setLeft(title.left() + kIconSize + 6);
    }
    painter->setFont(nameFont());
    painter->setPen(t.color(t.text));
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont())
                          .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, title.width()));

    const QRect line = lineTwo(option.rect);
    if (!ready) {
        const QRect bar(line.left(), line.top(), std::min(kBarWidth, line.width()), kBarHeight);
        // Clamping keeps the fill within the bar when the model reports a value below 0 or above
        // 1.
        const double progress =
            std::clamp(index.data(ReportDownloadListModel::ProgressRole).toDouble(), 0.0, 1.0);
        QPainterPath track;
        track.addRoundedRect(bar, kBarHeight / 2.0, kBarHeight / 2.0);
        painter->fillPath(track, t.color(kThemeColours.idleGrey));
        if (progress > 0) {
            painter->save();
            // The full rounded shape is filled through a clip, so the left end stays round at
            // small values: a 200 wide bar at 0.25 shows its first 50 pixels. The inner save and
            // restore drop the clip again, or the percentage text would be cut off at the same
            // place.
            painter->setClipRect(QRect(bar.left(), bar.top(), int(bar.width() * progress), bar.height()));
            painter->fillPath(track, t.color(t.primary));
            painter->restore();
        }
        painter->setFont(smallFont());
        painter->setPen(Qt::white);
        painter->drawText(bar, Qt::AlignCenter, index.data(ReportDownloadListModel::PercentRole).toString());
    } else {
        const QRect button = downloadButtonRect(option.rect);
        QPainterPath shape;
        shape.addRoundedRect(button, 6, 6);
        QColor fill = t.color(t.primary);
        fill.setAlphaF(0.08);
        painter->fillPath(shape, fill);
        const QRect glyph(button.left() + 8, button.top() + (button.height() - kIconSize) / 2, kIconSize,
                          kIconSize);
        paintMaterialIcon(*painter, glyph, u"download", t.color(t.primary));
        painter->setFont(smallFont());
        painter->setPen(t.color(t.primary));
        painter->drawText(
            QRect(glyph.right() + 4, button.top(), button.right() - glyph.right() - 4, button.height()),
            Qt::AlignLeft | Qt::AlignVCenter, kDownload);
    }
    painter->restore();
}

bool ReportDownloadItem::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The button exists only in ready rows, so a release at the same spot beside a progress bar
    // falls through to the base class.
    if (event->type() == QEvent::MouseButtonRelease &&
        index.data(ReportDownloadListModel::ReadyRole).toBool()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            downloadButtonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT downloadRequested(index);
            // Returning true marks the event as handled and keeps it from the base class.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace vesparo
