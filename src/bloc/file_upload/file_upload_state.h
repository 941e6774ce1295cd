#pragma once

#include "domain/entities/file_upload/file_upload_entity.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::file_upload {

struct FileUploadInitial {
    bool operator==(const FileUploadInitial &) const = default;
};

// A file that never got a row: its upload could not be opened (nobody signed in, the request failed,
// or the answer had no upload id or path). Carried by the one state emitted for it, so the screens can
// say so.
struct FileUploadStartFailure {
    QString filename;
    std::exception_ptr error;
    bool operator==(const FileUploadStartFailure &) const = default;
};

struct FileUploadLoadedState {
    // One row per upload, in insertion order (a row that changes moves to the end).
    QList<FileUploadEntity> uploads;
    bool minimized = false;
    // Set only by clearing the finished rows; the next emission shows the window again.
    bool hidden = false;
    // Folders to read again now that files are stored in them, in insertion order, each once.
    QList<QString> reloadFolderIds;
    std::exception_ptr error;
    std::optional<FileUploadStartFailure> startFailure;
    // Every built state is new: screens react to each emission, even one that changes nothing they read.
    quint64 serial = 0;

    bool operator==(const FileUploadLoadedState &other) const { return serial == other.serial; }
};

using FileUploadState = std::variant<FileUploadInitial, FileUploadLoadedState>;

} // namespace vesparo::file_upload
