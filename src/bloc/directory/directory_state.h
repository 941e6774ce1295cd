#pragma once

#include "bloc/document_tree/label_set.h"
#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/file_list_sorting.h"
#include "domain/enums/document_browsing_type.h"

#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::directory {

struct DirectoryInitial {
    bool operator==(const DirectoryInitial &) const = default;
};

// The whole view waits for a load.
struct DirectoryLoadingState {
    bool operator==(const DirectoryLoadingState &) const = default;
};

// A handler failed; it stays until the next event succeeds.
struct DirectoryErrorState {
    std::exception_ptr error;
    bool operator==(const DirectoryErrorState &) const = default;
};

struct DirectoryLoadedState {
    QString caseId;
    // The open folder's folders and the files that pass the label filter, sorted.
    QList<DocumentEntity> documents;
    std::optional<DocumentEntity> currentFolder;
    DocumentBrowsingType browsingType = DocumentBrowsingType::grid;
    // None for the root, then the folders down to the open one.
    QList<std::optional<DocumentEntity>> fullPath;
    FileListSorting sorting;
    LabelSet allLabels;
    LabelSet folderLabels;
    LabelSet filterLabels;
    bool showNonLabeled = true;
    QSet<QString> selectedFileIds;
    // In the order of choosing; may span folders.
    QList<FileEntity> selectedFiles;
    // Every file of the open folder that may be picked is chosen; false when none may be.
    bool allCurrentFilesSelected = false;
    bool loading = false;
    bool selectedFilesloading = false;
    bool operator==(const DirectoryLoadedState &) const = default;
};

using DirectoryState =
    std::variant<DirectoryInitial, DirectoryLoadingState, DirectoryErrorState, DirectoryLoadedState>;

} // namespace vesparo::directory
