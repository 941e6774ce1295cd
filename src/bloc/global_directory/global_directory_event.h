#pragma once

#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/file_selection.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vesparo::global_directory {

// Opens a folder of the user's tree (none: its root). `clear` starts over: nothing cached, nothing
// chosen, no search, the root.
struct LoadDirectoryEvent {
    std::optional<DocumentEntity> folder;
    bool fullLoading = false;
    bool useCache = false;
    bool clear = false;
    bool operator==(const LoadDirectoryEvent &) const = default;
};

// Narrows the open folder's entries to the names that hold the text.
struct SearchTextEvent {
    QString text;
    bool operator==(const SearchTextEvent &) const = default;
};

// Chooses the file as given, or lets it go when it was chosen.
struct SelectFileEvent {
    FileSelection file;
    bool operator==(const SelectFileEvent &) const = default;
};

// Every ready file of the open folder, as a plain choice.
struct SelectAllCurrentFilesEvent {
    bool operator==(const SelectAllCurrentFilesEvent &) const = default;
};

struct UnselectAllCurrentFilesEvent {
    bool operator==(const UnselectAllCurrentFilesEvent &) const = default;
};

// The files mentioned in the chat input now: earlier mentions go, these come in unless already chosen.
struct ReplaceSelectedMentionedFilesEvent {
    QList<FileSelection> files;
    bool operator==(const ReplaceSelectedMentionedFilesEvent &) const = default;
};

// Replaces the selection with the ready ones among these files, as a conversation names them.
struct LoadSelectedFilesByFileIdsEvent {
    QList<QString> fileIds;
    bool operator==(const LoadSelectedFilesByFileIdsEvent &) const = default;
};

using GlobalDirectoryEvent =
    std::variant<LoadDirectoryEvent, SearchTextEvent, SelectFileEvent, SelectAllCurrentFilesEvent,
                 UnselectAllCurrentFilesEvent, ReplaceSelectedMentionedFilesEvent,
                 LoadSelectedFilesByFileIdsEvent>;

} // namespace vesparo::global_directory
