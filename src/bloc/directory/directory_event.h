#pragma once

#include "domain/entities/documents/document_entity.h"
#include "domain/enums/file_list_sorting_type.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The research file selection has events of the same names (see global_directory_event.h).
namespace vesparo::directory {

// Opens a folder of the case (none: its root); the first load names the case.
struct LoadDirectoryEvent {
    std::optional<QString> caseId;
    std::optional<DocumentEntity> folder;
    bool fullLoading = false;
    bool useCache = false;
    bool operator==(const LoadDirectoryEvent &) const = default;
};

// Replaces the selection with the ready ones among these files, as a report to rebuild names them.
struct SelectByFileIdsEvent {
    QList<QString> fileIds;
    bool operator==(const SelectByFileIdsEvent &) const = default;
};

// Chooses the file, or lets it go when it was chosen.
struct SelectFileEvent {
    FileEntity file;
    bool operator==(const SelectFileEvent &) const = default;
};

// Every file of the open folder that may be picked.
struct SelectAllCurrentFilesEvent {
    bool operator==(const SelectAllCurrentFilesEvent &) const = default;
};

// Every file of the open folder, hidden or not.
struct UnselectAllCurrentFilesEvent {
    bool operator==(const UnselectAllCurrentFilesEvent &) const = default;
};

struct ClearAllSelectedFilesEvent {
    bool operator==(const ClearAllSelectedFilesEvent &) const = default;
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

struct SelectSortingEvent {
    FileListSortingType fileListSortingType = FileListSortingType::date;
    bool operator==(const SelectSortingEvent &) const = default;
};

using DirectoryEvent =
    std::variant<LoadDirectoryEvent, SelectByFileIdsEvent, SelectFileEvent, SelectAllCurrentFilesEvent,
                 UnselectAllCurrentFilesEvent, ClearAllSelectedFilesEvent, SelectFilterLabelEvent,
                 SelectAllLabelsEvent, SelectNonLabeledEvent, SelectSortingEvent>;

} // namespace vesparo::directory
