/*
 * Turns a list of uploads into rows a list view can show, paints each row and reports a click on
 * its cross. setRows takes a complete snapshot each time, sorts it and tells the view either to
 * start over or just to refresh. The delegate keeps no state of its own: sizeHint, paint and
 * editorEvent read the row again through the model's roles, and the last two ask removeRect where
 * the cross is. A click on the cross removes nothing here; it sends the upload's id, and the row
 * goes once a later setRows leaves it out.
 */
#include "presentation/create_report/pages/first_report_upload_list.h"

#include "presentation/create_report/first_report_files.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Row measures in pixels. sizeHint, paint and removeRect add them up separately, so a new gap or
// size in one has to be matched in the others, or text gets cut and clicks miss the cross.
constexpr int kSide = 16;
constexpr int kTop = 12;
constexpr int kLine = 24;
constexpr int kBar = 6;
constexpr int kCross = 20;

QFont nameFont() { return textFont(text_styles::kBodyMedium); }

QFont smallFont() { return textFont(text_styles::kCaption); }

FileUploadStatus statusOf(const QModelIndex &index)
{
    return FileUploadStatus(index.data(FirstReportUploadModel::StatusRole).toInt());
}

} // namespace

FirstReportUploadModel::FirstReportUploadModel(std::function<QString(const std::exception_ptr &)> errorText,
                                               QObject *parent)
    : QAbstractListModel(parent)
    , m_errorText(std::move(errorText))
{}

FirstReportUploadModel::~FirstReportUploadModel() = default;

// Takes the list by value because it is sorted here and then moved into the model. The incoming
// order does not matter, apart from uploads with equal times.
void FirstReportUploadModel::setRows(QList<FileUploadEntity> rows)
{
    // Stable, so uploads created at the same time keep their incoming order. If they could swap
    // between two updates, the comparison below would take them for a different list and reset the
    // view.
    std::stable_sort(rows.begin(), rows.end(), [](const FileUploadEntity &a, const FileUploadEntity &b) {
        return a.createdTime < b.createdTime;
    });
    // Ids are compared by position: A, B followed by A, B with new progress counts as the same
    // list, while A, B followed by A, B, C, or by B alone, leads to a reset. The size is compared
    // first and ends the loop early, so the index stays within both lists.
    bool sameUploads = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameUploads && i < rows.size(); ++i)
        sameUploads = rows[i].uploadId == m_rows[i].uploadId;
    if (!sameUploads) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    m_rows = std::move(rows);
    // No roles are named, so the view treats all of them as changed. An empty list has no last row
    // to point at and sends nothing.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int FirstReportUploadModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows themselves have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FirstReportUploadModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FileUploadEntity &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.filename;
    case UploadIdRole:
        return row.uploadId;
    case ExtensionRole:
        return row.extension;
    case StatusRole:
        return int(row.status);
    case ProgressRole:
        return row.progress;
    // The text is made on each request and not stored. Without an error it is an empty string,
    // which sizeHint and paint take as no error line; without a translating function just the
    // prefix remains.
    case ErrorTextRole:
        if (!row.error)
            return QString();
        return QString(u"Upload failed: "_s + (m_errorText ? m_errorText(row.error) : QString()));
    default:
        return {};
    }
}

FirstReportUploadDelegate::FirstReportUploadDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

FirstReportUploadDelegate::~FirstReportUploadDelegate() = default;

// The single source for the cross's place, used for drawing and for hit testing. For a row at 0, 0
// that is 600 wide, right() is 599, so the cross starts at x = 599 - 16 - 20 = 563 and y = 12 +
// (24 - 20) / 2 = 14.
QRect FirstReportUploadDelegate::removeRect(const QModelIndex &index, const QRect &rect)
{
    if (statusOf(index) == FileUploadStatus::uploading)
        return {};
    return QRect(rect.right() - kSide - kCross, rect.top() + kTop + (kLine - kCross) / 2, kCross, kCross);
}

QSize FirstReportUploadDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The plain row is 12 + 24 + 12 = 48 px. Uploading adds 8 + 6 + 4 = 18 px and one line of
    // small text, the same steps by which paint moves down.
    int height = kTop + kLine + kTop;
    if (statusOf(index) == FileUploadStatus::uploading)
        height += 8 + kBar + 4 + QFontMetrics(smallFont()).height();
    const QString error = index.data(FirstReportUploadModel::ErrorTextRole).toString();
    if (!error.isEmpty()) {
        // The wrapped height depends on the width: both side margins and the 36 px icon column
        // come off, with at least 40 px left. The 1000 px is just room for the text to wrap in.
        const int width = std::max(40, option.rect.width() - 2 * kSide - 36);
        height += 4 + QFontMetrics(smallFont())
                          .boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, error)
                          .height();
    }
    return {option.rect.width(), height};
}

void FirstReportUploadDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const auto &t = kMyLightTheme;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    p->fillRect(r, Qt::white);
    p->setPen(t.color(t.lightGrey));
    p->drawLine(r.left() + kSide, r.bottom(), r.right() - kSide, r.bottom());

    const auto status = statusOf(index);
    const int top = r.top() + kTop;
    const QString extension = index.data(FirstReportUploadModel::ExtensionRole).toString();
    const QColor accent = t.color(t.primary);
    p->drawPixmap(QPoint(r.left() + kSide, top),
                  icon(FirstReportFiles::iconName(extension), accent).pixmap(24, 24));

    const int nameLeft = r.left() + kSide + 36;
    const QRect cross = removeRect(index, r);
    // Room kept free at the right of the name: nothing while uploading, otherwise 28 px for the
    // status mark and 28 px for the cross. In a row 600 px wide the name runs from 52 for 599 - 16
    // - 56 - 52 = 475 px, and the mark starts at 535, 8 px further on.
    const int marks =
        status == FileUploadStatus::uploading ? 0 : kCross + 8 + (cross.isEmpty() ? 0 : kCross + 8);
    const int nameRoom = std::max(0, r.right() - kSide - marks - nameLeft);
    QFontMetrics names(nameFont());
    const QString name = names.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRoom);
    p->setFont(nameFont());
    p->setPen(t.color(t.text));
    p->drawText(QRect(nameLeft, top, nameRoom, kLine), Qt::AlignVCenter | Qt::AlignLeft, name);

    if (status != FileUploadStatus::uploading) {
        const bool done = status == FileUploadStatus::done;
        const QRect mark(r.right() - kSide - kCross - (cross.isEmpty() ? 0 : kCross + 8),
                         top + (kLine - kCross) / 2, kCross, kCross);
        p->drawPixmap(mark.topLeft(),
                      icon(done ? u"check_circle" : u"error", t.color(done ? kThemeColours.success : t.error))
                          .pixmap(kCross, kCross));
    }
    if (!cross.isEmpty())
        p->drawPixmap(cross.topLeft(), icon(u"close", t.color(t.secondaryText)).pixmap(kCross, kCross));

    int y = top + kLine;
    if (status == FileUploadStatus::uploading) {
        y += 8;
        // Held within 0 and 1 so that the fill never leaves its track.
        const double progress =
            std::clamp(index.data(FirstReportUploadModel::ProgressRole).toDouble(), 0.0, 1.0);
        const QRectF track(nameLeft, y, std::max(0, r.right() - kSide - nameLeft), kBar);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, 3, 3);
        p->fillPath(trackPath, t.color(t.lightGrey));
        QPainterPath fillPath;
        fillPath.addRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * progress, kBar)), 3, 3);
        p->fillPath(fillPath, accent);
        y += kBar + 4;
        p->setFont(smallFont());
        p->setPen(t.color(t.secondaryText));
        const QString line =
            FirstReportFiles::percent(index.data(FirstReportUploadModel::ProgressRole).toDouble()) +
            u"% uploaded"_s;
        p->drawText(QRect(nameLeft, y, int(track.width()), QFontMetrics(smallFont()).height()), Qt::AlignLeft,
                    line);
    }
    const QString error = index.data(FirstReportUploadModel::ErrorTextRole).toString();
    if (!error.isEmpty()) {
        y += 4;
        p->setFont(smallFont());
        p->setPen(t.color(t.error));
        p->drawText(QRect(nameLeft, y, std::max(40, r.right() - kSide - nameLeft), 1000),
                    Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, error);
    }
    p->restore();
}

// The mouse position and option.rect share the view's coordinates, so the rectangle from
// removeRect can be tested directly. Acting on the release of the left button gives one signal per
// click; true tells the view that the event is used up. Other events go on to the base class.
bool FirstReportUploadDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QRect cross = removeRect(index, option.rect);
        if (mouse->button() == Qt::LeftButton && !cross.isEmpty() &&
            cross.contains(mouse->position().toPoint())) {
            Q_EMIT removeRequested(index.data(FirstReportUploadModel::UploadIdRole).toString());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace vesparo
