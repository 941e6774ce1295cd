#pragma once

#include "domain/entities/file_upload/file_upload_entity.h"

#include <QAbstractListModel>

#include <functional>

namespace vesparo {

// The rows of the upload window, oldest upload first. A change that keeps the same uploads in the same
// order updates the rows in place, so the list keeps its scroll position while progress moves.
class FileUploadListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileUploadListModel)
public:
    enum Role {
        StatusRole = Qt::UserRole + 1, // FileUploadStatus as int
        ProgressRole,                  // double within [0, 1]
        ErrorTextRole,                 // "Upload Failed - …", empty without an error
        DelayTextRole,                 // "Your files will show up in N seconds.", empty without a delay
    };

    // `errorText` turns a row's error into the text the user reads.
    explicit FileUploadListModel(std::function<QString(const std::exception_ptr &)> errorText,
                                 QObject *parent = nullptr);
    ~FileUploadListModel() override;

    // Takes the queue's rows (in insertion order) and shows them by the time they were queued.
    void setUploads(QList<FileUploadEntity> uploads);
    const QList<FileUploadEntity> &uploads() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The whole-number percentage of a row's progress, as the bar shows it.
    static QString percentText(double progress);

private:
    std::function<QString(const std::exception_ptr &)> m_errorText;
    QList<FileUploadEntity> m_rows;
};

} // namespace vesparo
