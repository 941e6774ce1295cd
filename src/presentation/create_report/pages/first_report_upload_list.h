#pragma once

#include "domain/entities/file_upload/file_upload_entity.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>

namespace vesparo {

// The rows of the first report's uploads, oldest upload first. A change that keeps the same uploads in
// the same order updates the rows in place, so the list keeps its scroll position while progress moves.
class FirstReportUploadModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstReportUploadModel)
public:
    enum Role {
        UploadIdRole = Qt::UserRole + 1,
        ExtensionRole,
        StatusRole,   // FileUploadStatus as int
        ProgressRole, // double within [0, 1]
        ErrorTextRole // "Upload failed: …", empty without an error
    };

    explicit FirstReportUploadModel(std::function<QString(const std::exception_ptr &)> errorText,
                                    QObject *parent = nullptr);
    ~FirstReportUploadModel() override;

    void setRows(QList<FileUploadEntity> rows);
    const QList<FileUploadEntity> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::function<QString(const std::exception_ptr &)> m_errorText;
    QList<FileUploadEntity> m_rows;
};

// Draws one row: the file-type icon, the name cut with an ellipsis, a green check when done or a red
// error icon when failed, a small cross to remove a row that no longer uploads; while uploading a bar
// 6 px high with "N% uploaded" under it; a failure's "Upload failed: …" line in red.
class FirstReportUploadDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstReportUploadDelegate)
public:
    explicit FirstReportUploadDelegate(QObject *parent = nullptr);
    ~FirstReportUploadDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the remove cross of a row drawn in `rect` sits; empty while the row uploads.
    static QRect removeRect(const QModelIndex &index, const QRect &rect);

Q_SIGNALS:
    void removeRequested(const QString &uploadId);
};

} // namespace vesparo
