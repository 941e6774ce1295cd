/*
 * Lays out and paints one row of the upload list. A single layout function turns a model index and
 * a row rectangle into the place of each part; measuring takes only the resulting height, while
 * painting draws into the rectangles. Because both share that arithmetic, a row's height and its
 * drawing agree as long as they are given the same width. A bar or text the row does not have
 * keeps a null rectangle, and painting skips it on that sign.
 */
#include "presentation/file_upload/file_upload_item.h"

#include "domain/entities/file_upload/file_upload_status.h"
#include "presentation/file_upload/file_upload_list_model.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kSide = 20;
constexpr int kTop = 8;
constexpr int kBottom = 8;
constexpr int kGap = 6;
constexpr int kIconSize = 18;

QFont nameFont() { return textFont(text_styles::kBody); }

QFont smallFont() { return textFont(text_styles::kCaption); }

QFont percentFont() { return textFont(text_styles::kCaptionMedium); }

// Where each part of a row goes.
struct RowLayout {
    // Spans all the room kept for the name, not just the drawn text, so that paint can cut the
    // name to this width.
    QRect name;
    QRect icon;
    QRect bar;
    QRect errorText;
    QRect delayText;
    // Measured from the top of the given rectangle with both paddings included, whatever that
    // rectangle's own height is.
    int height = 0;
};

// Uses y as a cursor that each part moves down, so the order of the blocks here is the order on
// screen. At a row width of 300 the usable width is 260. An uploading row without texts then takes
// 8 + line + 6 + 20 + 8, the line height plus 42; a finished one takes the line height plus 16.
RowLayout layoutOf(const QModelIndex &index, const QRect &rect)
{
    RowLayout l;
    const int width = std::max(0, rect.width() - 2 * kSide);
    const auto status = FileUploadStatus(index.data(FileUploadListModel::StatusRole).toInt());
    const bool marked = status != FileUploadStatus::uploading;
    int y = rect.top() + kTop;
    const QFontMetrics nameMetrics(nameFont());
    const int lineHeight = std::max(nameMetrics.height(), kIconSize);
    // The icon and its 6 pixel gap are taken off first, so a long name is cut instead of pushing
    // the icon out of the row: of 260 pixels, 236 are left.
    const int nameRoom = std::max(0, width - (marked ? kIconSize + 6 : 0));
    const QString name = index.data(Qt::DisplayRole).toString();
    const int nameWidth = std::min(nameMetrics.horizontalAdvance(name), nameRoom);
    l.name = QRect(rect.left() + kSide, y, nameRoom, lineHeight);
    if (marked)
        l.icon = QRect(rect.left() + kSide + nameWidth + 6, y + (lineHeight - kIconSize) / 2, kIconSize,
                       kIconSize);
    y += lineHeight;
    if (status == FileUploadStatus::uploading) {
        y += kGap;
        l.bar = QRect(rect.left() + kSide, y, std::min(FileUploadItem::kBarWidth, width),
                      FileUploadItem::kBarHeight);
        y += FileUploadItem::kBarHeight;
    }
    const QFontMetrics small(smallFont());
    // Holds y by reference, so a call that finds text also pushes down what follows it. An empty
    // text returns before the 4 pixel gap and adds no height.
    const auto textBlock = [&](const QString &text) {
        if (text.isEmpty())
            return QRect();
        y += 4;
        // The 10'000 only leaves the wrapped text room to grow; the measured height is what
        // counts. The font and word wrap must match those in paint, or the text would not fit its
        // rectangle.
        const QRect bounds = small.boundingRect(QRect(0, 0, width, 10'000), Qt::TextWordWrap, text);
        const QRect r(rect.left() + kSide, y, width, bounds.height());
        y += bounds.height();
        return r;
    };
    l.errorText = textBlock(index.data(FileUploadListModel::ErrorTextRole).toString());
    l.delayText = textBlock(index.data(FileUploadListModel::DelayTextRole).toString());
    y += kBottom;
    l.height = y - rect.top();
    return l;
}

} // namespace

FileUploadItem::FileUploadItem(QObject *parent)
    : QStyledItemDelegate(parent)
{}

FileUploadItem::~FileUploadItem() = default;

int FileUploadItem::heightFor(const QModelIndex &index, int width)
{
    return layoutOf(index, QRect(0, 0, width, 0)).height;
}

QSize FileUploadItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Wrapped text needs some width to be measured, so 300 is used when the option has none.
    const int width = option.rect.width() > 0 ? option.rect.width() : 300;
    return {width, heightFor(index, width)};
}

void FileUploadItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const auto &t = kMyLightTheme;
    const RowLayout l = layoutOf(index, option.rect);
    const auto status = FileUploadStatus(index.data(FileUploadListModel::StatusRole).toInt());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setFont(nameFont());
    painter->setPen(t.color(t.text));
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(l.name, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont()).elidedText(name, Qt::ElideRight, l.name.width()));
    if (status == FileUploadStatus::done)
        paintMaterialIcon(*painter, l.icon, u"check_circle", t.color(kThemeColours.success));
    else if (status == FileUploadStatus::error)
        paintMaterialIcon(*painter, l.icon, u"error", t.color(t.error));

    if (!l.bar.isNull()) {
        const double progress =
            std::clamp(index.data(FileUploadListModel::ProgressRole).toDouble(), 0.0, 1.0);
        QPainterPath track;
        track.addRoundedRect(l.bar, 4, 4);
        painter->fillPath(track, t.color(kThemeColours.idleGrey));
        if (progress > 0) {
            // The whole rounded track is filled again under a clip, which keeps the left corners
            // round at any progress: at 0.5 a 260 pixel bar shows 130 pixels. The inner restore
            // drops the clip, so the percentage is drawn over the full bar.
            painter->save();
            painter->setClipRect(
                QRect(l.bar.left(), l.bar.top(), int(l.bar.width() * progress), l.bar.height()));
            painter->fillPath(track, t.color(t.primary));
            painter->restore();
        }
        painter->setFont(percentFont());
        painter->setPen(Qt::white);
        painter->drawText(l.bar, Qt::AlignCenter, FileUploadListModel::percentText(progress));
    }

    painter->setFont(smallFont());
    if (!l.errorText.isNull()) {
        painter->setPen(t.color(t.error));
        painter->drawText(l.errorText, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                          index.data(FileUploadListModel::ErrorTextRole).toString());
    }
    if (!l.delayText.isNull()) {
        painter->setPen(t.color(t.secondaryText));
        painter->drawText(l.delayText, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                          index.data(FileUploadListModel::DelayTextRole).toString());
    }
    painter->restore();
}

} // namespace vesparo
