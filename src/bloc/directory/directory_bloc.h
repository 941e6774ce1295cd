#pragma once

#include "bloc/directory/directory_event.h"
#include "bloc/directory/directory_state.h"
#include "bloc/document_tree/file_selection_bloc.h"

#include <memory>

namespace vesparo {

class DirectoryBloc;

struct ReportFileSelectionTraits {
    using Event = directory::DirectoryEvent;
    using State = directory::DirectoryState;
    using LoadEvent = directory::LoadDirectoryEvent;
    using LoadedState = directory::DirectoryLoadedState;
    using LoadingState = directory::DirectoryLoadingState;
    using SelectFileEvent = directory::SelectFileEvent;
    using SelectAllCurrentFilesEvent = directory::SelectAllCurrentFilesEvent;
    using UnselectAllCurrentFilesEvent = directory::UnselectAllCurrentFilesEvent;
    using SelectByFileIdsEvent = directory::SelectByFileIdsEvent;
    using Chosen = FileEntity;
    static constexpr bool caseTree = true;

    // Files still being processed may go into a report too; failed ones may not.
    static bool pickable(const FileEntity &file)
    {
        return file.status == u"ready" || file.status == u"queue" || file.status == u"protected";
    }
    static FileEntity choose(const FileEntity &file) { return file; }
    static State error(std::exception_ptr failure)
    {
        return directory::DirectoryErrorState{std::move(failure)};
    }
};

extern template class FileSelectionBloc<DirectoryBloc, ReportFileSelectionTraits>;

// The choice of a case's source files for building or rebuilding a report: browses the case's tree with
// the label filter and sort of the documents tab, and keeps the chosen files across folders. Files that
// are "ready", "queue" or "protected" may be picked in bulk. A load that names another case starts that
// case afresh, without the last case's files. A failure emits the error state alone.
class DirectoryBloc final : public FileSelectionBloc<DirectoryBloc, ReportFileSelectionTraits> {
public:
    explicit DirectoryBloc(std::shared_ptr<DocumentsRepository> repository);

private:
    friend class FileSelectionBloc<DirectoryBloc, ReportFileSelectionTraits>;

    QCoro::Task<> on(directory::ClearAllSelectedFilesEvent event);
    QCoro::Task<> on(directory::SelectFilterLabelEvent event);
    QCoro::Task<> on(directory::SelectAllLabelsEvent event);
    QCoro::Task<> on(directory::SelectNonLabeledEvent event);
    QCoro::Task<> on(directory::SelectSortingEvent event);
};

} // namespace vesparo
