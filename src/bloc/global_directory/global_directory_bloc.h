#pragma once

#include "bloc/document_tree/file_selection_bloc.h"
#include "bloc/global_directory/global_directory_event.h"
#include "bloc/global_directory/global_directory_state.h"

#include <memory>

namespace vesparo {

class GlobalDirectoryBloc;

struct ResearchFileSelectionTraits {
    using Event = global_directory::GlobalDirectoryEvent;
    using State = global_directory::GlobalDirectoryState;
    using LoadEvent = global_directory::LoadDirectoryEvent;
    using LoadedState = global_directory::DirectoryLoadedState;
    using LoadingState = global_directory::DirectoryLoadingState;
    using SelectFileEvent = global_directory::SelectFileEvent;
    using SelectAllCurrentFilesEvent = global_directory::SelectAllCurrentFilesEvent;
    using UnselectAllCurrentFilesEvent = global_directory::UnselectAllCurrentFilesEvent;
    using SelectByFileIdsEvent = global_directory::LoadSelectedFilesByFileIdsEvent;
    using Chosen = FileSelection;
    static constexpr bool caseTree = false;

    static bool pickable(const FileEntity &file) { return file.status == u"ready"; }
    // A file chosen by mention becomes a plain choice, so the next mention update keeps it.
    static FileSelection choose(const FileEntity &file) { return FileSelection::fromFileEntity(file); }
    static State error(std::exception_ptr error, std::optional<LoadEvent> failedLoad)
    {
        return global_directory::DirectoryErrorState{std::move(error), std::move(failedLoad)};
    }
};

extern template class FileSelectionBloc<GlobalDirectoryBloc, ResearchFileSelectionTraits>;

// The choice of the user's files as sources of a research conversation: browses the user's own tree
// (oldest files first, every file let through by labels), narrows it by a search text, and keeps the
// chosen files with whether they were mentioned in the chat input. Only ready files are picked in bulk.
// A failure emits the error state, then the loaded state as the failure left it.
class GlobalDirectoryBloc final : public FileSelectionBloc<GlobalDirectoryBloc, ResearchFileSelectionTraits> {
public:
    explicit GlobalDirectoryBloc(std::shared_ptr<DocumentsRepository> repository);

    // The cache key of the tree's root.
    static inline const QString kRootKey = QStringLiteral("_root_");

private:
    friend class FileSelectionBloc<GlobalDirectoryBloc, ResearchFileSelectionTraits>;

    QCoro::Task<> on(global_directory::SearchTextEvent event);
    QCoro::Task<> on(global_directory::ReplaceSelectedMentionedFilesEvent event);
};

} // namespace vesparo
