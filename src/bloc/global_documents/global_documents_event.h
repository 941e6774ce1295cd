#pragma once

#include "bloc/documents/documents_event.h"

// The user's own tree takes the case tree's events, but its load names no case.
namespace vesparo::global_documents {

using documents::CreateFoldersEvent;
using documents::DeleteFileEvent;
using documents::DeleteFolderEvent;
using documents::DeleteSelectedFilesEvent;
using documents::DownloadOpenedEvent;
using documents::DownloadSelectedFilesEvent;
using documents::LoadAllLabelsUnderUserEvent;
using documents::SelectAllCurrentDocumentsEvent;
using documents::SelectAllLabelsEvent;
using documents::SelectDocumentEvent;
using documents::SelectFilePageEvent;
using documents::SelectFilterLabelEvent;
using documents::SelectNonLabeledEvent;
using documents::SelectSortingEvent;
using documents::SelectSourceFileEvent;
using documents::ToggleMultiSelectMode;
using documents::UnselectAllCurrentDocumentsEvent;
using documents::UpdateFileLabelsEvent;
using documents::UpdateMultiFileLabelsEvent;

// Opens a folder of the user's tree (none: its root, which holds the user's own folder and the cases
// folder).
struct LoadDocumentsEvent {
    std::optional<DocumentEntity> folder;
    bool fullLoading = false;
    bool useCache = false;
    bool silent = false;
    bool operator==(const LoadDocumentsEvent &) const = default;
};

using GlobalDocumentsEvent =
    std::variant<LoadDocumentsEvent, CreateFoldersEvent, DeleteFolderEvent, DeleteFileEvent,
                 SelectSourceFileEvent, SelectFilePageEvent, UpdateFileLabelsEvent,
                 UpdateMultiFileLabelsEvent, LoadAllLabelsUnderUserEvent, SelectSortingEvent,
                 SelectFilterLabelEvent, SelectAllLabelsEvent, SelectNonLabeledEvent, ToggleMultiSelectMode,
                 SelectDocumentEvent, SelectAllCurrentDocumentsEvent, UnselectAllCurrentDocumentsEvent,
                 DeleteSelectedFilesEvent, DownloadSelectedFilesEvent, DownloadOpenedEvent>;

} // namespace vesparo::global_documents
