#pragma once

#include "domain/entities/documents/document_entity.h"
#include "domain/enums/file_list_sorting_type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The user's own tree has events of the same names (see global_documents_event.h), which reuses all but
// the load.
namespace vesparo::documents {

// Opens a folder of the case (none: its root). The first load names the case; later ones may leave it
// out. `fullLoading` shows the whole-screen loading state, `useCache` opens the cached listing without a
// request, `silent` shows nothing until the result. `forCase` marks a load made for one case (a reload after
// a write, a screen's reload of what it shows): it never switches the case, and it is dropped when the holder
// has moved to another case by its turn, so a folder of the last case is never opened under the next one.
struct LoadDocumentsEvent {
    std::optional<QString> caseId{};
    std::optional<DocumentEntity> folder{};
    bool fullLoading = false;
    bool useCache = false;
    bool silent = false;
    std::optional<QString> forCase{};
    bool operator==(const LoadDocumentsEvent &) const = default;
};

// New folders in the open folder (the root included).
struct CreateFoldersEvent {
    QList<QString> names;
    bool operator==(const CreateFoldersEvent &) const = default;
};

// Deletes the open folder with everything in it and goes up to its parent. Its listing is read first: when
// someone else added or changed something in it since it was listed, the user is asked
// (`ChangedElsewhere`), and `overChanges` deletes it all the same.
struct DeleteFolderEvent {
    bool overChanges = false;
    bool operator==(const DeleteFolderEvent &) const = default;
};

// The file is read first: gone, it is said to be gone; renamed, moved or relabelled by someone else since
// the user's copy, the user is asked, and `overChanges` deletes it all the same.
struct DeleteFileEvent {
    QString fileId;
    bool overChanges = false;
    bool operator==(const DeleteFileEvent &) const = default;
};

// Opens a file at its first page.
struct SelectSourceFileEvent {
    QString fileId;
    int page = 1;
    bool operator==(const SelectSourceFileEvent &) const = default;
};

struct SelectFilePageEvent {
    int page = 1;
    bool operator==(const SelectFilePageEvent &) const = default;
};

// Replaces one file's labels.
struct UpdateFileLabelsEvent {
    FileEntity file;
    QList<QString> labels;
    bool operator==(const UpdateFileLabelsEvent &) const = default;
};

// Replaces the labels of several files; a file without an entry loses its labels.
struct UpdateMultiFileLabelsEvent {
    QList<FileEntity> files;
    QHash<QString, QList<QString>> labelsByFileId;
    bool operator==(const UpdateMultiFileLabelsEvent &) const = default;
};

// Asks for the user's labels again, before a label window opens.
struct LoadAllLabelsUnderUserEvent {
    bool operator==(const LoadAllLabelsUnderUserEvent &) const = default;
};

// Choosing the active key again flips its direction.
struct SelectSortingEvent {
    FileListSortingType fileListSortingType = FileListSortingType::date;
    bool operator==(const SelectSortingEvent &) const = default;
};

struct SelectFilterLabelEvent {
    QString label;
    bool operator==(const SelectFilterLabelEvent &) const = default;
};

struct SelectAllLabelsEvent {
    bool operator==(const SelectAllLabelsEvent &) const = default;
};

struct SelectNonLabeledEvent {
    bool operator==(const SelectNonLabeledEvent &) const = default;
};

// Turning the mode off drops the selection.
struct ToggleMultiSelectMode {
    bool operator==(const ToggleMultiSelectMode &) const = default;
};

// Chooses an entry, or lets it go when it was chosen.
struct SelectDocumentEvent {
    DocumentEntity document;
    bool operator==(const SelectDocumentEvent &) const = default;
};

// Every entry of the open folder, hidden ones included.
struct SelectAllCurrentDocumentsEvent {
    bool operator==(const SelectAllCurrentDocumentsEvent &) const = default;
};

struct UnselectAllCurrentDocumentsEvent {
    bool operator==(const UnselectAllCurrentDocumentsEvent &) const = default;
};

// Only in multi-select mode. The folders the chosen entries were listed in are listed again first: what is
// gone leaves the selection and nothing is deleted (the user confirmed other counts); what someone else
// changed since it was chosen asks, and `overChanges` deletes it all the same.
struct DeleteSelectedFilesEvent {
    bool overChanges = false;
    bool operator==(const DeleteSelectedFilesEvent &) const = default;
};

// Only in multi-select mode; what is gone leaves the selection first, as for a deletion. The state that
// follows carries the archive's address, with the selection still held: it ends only when the address was
// opened (`DownloadOpenedEvent`), so that a machine without a browser loses nothing the user chose.
struct DownloadSelectedFilesEvent {
    bool operator==(const DownloadSelectedFilesEvent &) const = default;
};

// The browser took the archive's address: the selection has done its work and multi-select mode ends.
struct DownloadOpenedEvent {
    bool operator==(const DownloadOpenedEvent &) const = default;
};

using DocumentsEvent =
    std::variant<LoadDocumentsEvent, CreateFoldersEvent, DeleteFolderEvent, DeleteFileEvent,
                 SelectSourceFileEvent, SelectFilePageEvent, UpdateFileLabelsEvent,
                 UpdateMultiFileLabelsEvent, LoadAllLabelsUnderUserEvent, SelectSortingEvent,
                 SelectFilterLabelEvent, SelectAllLabelsEvent, SelectNonLabeledEvent, ToggleMultiSelectMode,
                 SelectDocumentEvent, SelectAllCurrentDocumentsEvent, UnselectAllCurrentDocumentsEvent,
                 DeleteSelectedFilesEvent, DownloadSelectedFilesEvent, DownloadOpenedEvent>;

} // namespace vesparo::documents
