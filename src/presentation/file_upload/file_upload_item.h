#pragma once

#include <QStyledItemDelegate>

namespace vesparo {

// Draws one upload row of `FileUploadListModel`: the file name cut with an ellipsis, a green check when
// done or a red error icon when failed; while uploading a 260 × 20 bar with the percentage in white;
// the failure text in small red, and a zip's waiting note in small grey.
class FileUploadItem final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileUploadItem)
public:
    static constexpr int kBarWidth = 260;
    static constexpr int kBarHeight = 20;

    explicit FileUploadItem(QObject *parent = nullptr);
    ~FileUploadItem() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's height at a given width.
    static int heightFor(const QModelIndex &index, int width);
};

} // namespace vesparo
