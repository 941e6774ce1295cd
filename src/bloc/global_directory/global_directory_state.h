#pragma once

#include "bloc/document_tree/label_set.h"
#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/file_list_sorting.h"
#include "domain/entities/documents/file_selection.h"
#include "domain/enums/document_browsing_type.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace vesparo::global_directory {

struct DirectoryInitial {
    bool operator==(const DirectoryInitial &) const = default;
};

struct DirectoryLoadingState {
    bool operator==(const DirectoryLoadingState &) const = default;
};

// A handler failed. It carries nothing: the research page shows no error of its own.
struct DirectoryErrorState {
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
