#pragma once

#include "bloc/document_tree/label_set.h"
#include "bloc/global_directory/global_directory_event.h"
#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/file_list_sorting.h"
#include "domain/entities/documents/file_selection.h"
#include "domain/enums/document_browsing_type.h"

#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::global_directory {

struct DirectoryInitial {
    bool operator==(const DirectoryInitial &) const = default;
};

struct DirectoryLoadingState {
    bool operator==(const DirectoryLoadingState &) const = default;
};

// A handler failed; the loaded state follows at once, as the failure left it (the folder open before, the
// files chosen so far). `failedLoad` is the load that failed, to try again.
struct DirectoryErrorState {
    std::exception_ptr error;
    std::optional<LoadDirectoryEvent> failedLoad;
    bool operator==(const DirectoryErrorState &) const = default;
};

struct DirectoryLoadedState {
    // The open folder's entries, oldest files first, narrowed by the search text.
    QList<DocumentEntity> documents;
    std::optional<DocumentEntity> currentFolder;
    DocumentBrowsingType browsingType = DocumentBrowsingType::grid;
    QList<std::optional<DocumentEntity>> fullPath;
    FileListSorting sorting;
    LabelSet allLabels;
    LabelSet folderLabels;
    LabelSet filterLabels;
    bool showNonLabeled = true;
    QSet<QString> selectedFileIds;
    // In the order of choosing.
    QList<FileSelection> selectedFiles;
    // Every ready file of the open folder is chosen; false when it has none.
    bool allCurrentFilesSelected = false;
    bool loading = false;
    bool selectedFilesloading = false;
    // The number of chosen files changed with this event.
    bool selectedFilesChanged = false;
    // This state ends a load.
    bool directoryLoaded = false;
    bool operator==(const DirectoryLoadedState &) const = default;
};

using GlobalDirectoryState =
    std::variant<DirectoryInitial, DirectoryLoadingState, DirectoryErrorState, DirectoryLoadedState>;

} // namespace vesparo::global_directory
