#pragma once

#include "core/json.h"
#include "domain/entities/file_upload/file_upload_status.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace vesparo {

// One progress row of one upload. Rows are values: every change of an upload is a new row that takes
// the place of the row with the same upload id.
struct FileUploadEntity {
    QString uploadId;
    // The file's own name, never a path.
    QString filename;
    // After the name's last "."; the whole name without one; letter case as in the name.
    QString extension;
    // The receiving folder: a folder id, a case id for a case's root, "_root_" for the user's own root.
    QString folderId;
    qint64 size = 0;
    FileUploadStatus status = FileUploadStatus::uploading;
    // Share of the file handed to parts so far, the part being sent included; always within [0, 1].
    double progress = 0;
    // When the upload was queued; the same in every row of one upload.
    QDateTime createdTime;
    QDateTime updateTime;
    // The folder's listing should be read again now that the file is stored.
    bool needReloadFolder = false;
    // Seconds until a stored zip file's contents show up in its folder; 0 otherwise.
    int delayedSec = 0;
    // What ended the upload; set in error rows only.
    std::exception_ptr error;
    // The stored file's id, where the caller asked for it.
    std::optional<QString> fileId;

    // The extension rule of every row.
    static QString extensionOf(const QString &filename);
    // `sent` ÷ `size`, clamped to [0, 1]; an empty file counts as wholly sent.
    static double progressOf(qint64 sent, qint64 size);

    // Keys in field order; times as whole milliseconds since the epoch. Nothing sends or stores it.
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    // Every field; an error by its own description.
    QString toString() const;

    // A row is known by its upload, status and progress: times, flags and the delay do not count.
    bool operator==(const FileUploadEntity &other) const
    {
        return uploadId == other.uploadId && status == other.status && progress == other.progress;
    }
};

size_t qHash(const FileUploadEntity &row, size_t seed = 0) noexcept;

} // namespace vesparo
