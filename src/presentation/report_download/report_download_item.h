#pragma once

#include <QStyledItemDelegate>

namespace vesparo {

// Draws one followed export of `ReportDownloadListModel`: an hourglass while it is prepared, then
// "(type) name"; below, a 260 × 20 bar with the percentage while prepared, or a small "Download" button
// at the right once the file is ready. A press on that button raises `downloadRequested`.
class ReportDownloadItem final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDownloadItem)
public:
    static constexpr int kBarWidth = 260;
    static constexpr int kBarHeight = 20;
    static constexpr int kRowHeight = 66;

    explicit ReportDownloadItem(QObject *parent = nullptr);
    ~ReportDownloadItem() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where a ready row's "Download" button sits within the row's rectangle.
    static QRect downloadButtonRect(const QRect &row);

Q_SIGNALS:
    void downloadRequested(const QModelIndex &index);
};

} // namespace vesparo
