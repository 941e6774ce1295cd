#pragma once

#include "domain/entities/file_upload/picked_file.h"

#include <QString>

#include <exception>
#include <variant>

namespace vesparo::file_upload {

// Upload a file into a folder (a folder id, a case id for a case's root, "_root_" for the user's own).
struct UploadFileEvent {
    PickedFile file;
    QString folderId;

    QString toString() const;
    bool operator==(const UploadFileEvent &) const = default;
};
// A documents screen has read the folder again.
struct RemoveFromReloadFoldersEvent {
    QString folderId;
    bool operator==(const RemoveFromReloadFoldersEvent &) const = default;
};
// Sign-out: everything goes, and running uploads stop at their next step.
struct ClearAllEvent {
    bool operator==(const ClearAllEvent &) const = default;
};
// The window's close button: finished and failed rows go, and the window hides until the next change.
struct ClearUploadedFilesEvent {
    bool operator==(const ClearUploadedFilesEvent &) const = default;
};
struct ExpandUploadWindowEvent {
    bool operator==(const ExpandUploadWindowEvent &) const = default;
};
struct MinimizeUploadWindowEvent {
    bool operator==(const MinimizeUploadWindowEvent &) const = default;
};
// The holder's own, once for every row that arrives.
struct RefreshEvent {
    std::exception_ptr error;
    bool operator==(const RefreshEvent &) const = default;
};

using FileUploadEvent =
    std::variant<UploadFileEvent, RemoveFromReloadFoldersEvent, ClearAllEvent, ClearUploadedFilesEvent,
                 ExpandUploadWindowEvent, MinimizeUploadWindowEvent, RefreshEvent>;

} // namespace vesparo::file_upload
