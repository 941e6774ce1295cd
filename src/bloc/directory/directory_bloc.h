#pragma once

#include "bloc/directory/directory_event.h"
#include "bloc/directory/directory_state.h"
#include "bloc/document_tree/document_tree.h"
#include "bloc/document_tree/ordered_selection.h"
#include "core/bloc.h"

#include <memory>

namespace vesparo {

class DocumentsRepository;

// The choice of a case's source files for building or rebuilding a report: browses the case's tree with
// the label filter and sort of the documents tab, and keeps the chosen files across folders. Files that
// are "ready", "queue" or "protected" may be picked in bulk. A load that names another case starts that
// case afresh, without the last case's files. A failure emits the error state alone.
class DirectoryBloc final : public Bloc<directory::DirectoryEvent, directory::DirectoryState> {
public:
    explicit DirectoryBloc(std::shared_ptr<DocumentsRepository> repository);

protected:
    QCoro::Task<> onEvent(directory::DirectoryEvent event) override;

private:
    QCoro::Task<> on(directory::LoadDirectoryEvent event);
    QCoro::Task<> on(directory::SelectByFileIdsEvent event);
    QCoro::Task<> on(directory::SelectFileEvent event);
    QCoro::Task<> on(directory::SelectAllCurrentFilesEvent event);
    QCoro::Task<> on(directory::UnselectAllCurrentFilesEvent event);
    QCoro::Task<> on(directory::ClearAllSelectedFilesEvent event);
    QCoro::Task<> on(directory::SelectFilterLabelEvent event);
    QCoro::Task<> on(directory::SelectAllLabelsEvent event);
    QCoro::Task<> on(directory::SelectNonLabeledEvent event);
    QCoro::Task<> on(directory::SelectSortingEvent event);

    bool selectable(const FileEntity &file) const;
    bool allCurrentFilesSelected() const;
    // Throws before a case is known: there is no case to show.
    directory::DirectoryLoadedState loaded() const;

    std::shared_ptr<DocumentsRepository> m_repository;
    std::optional<QString> m_caseId;
    DocumentTree m_tree;
    OrderedSelection<FileEntity> m_selection;
};

} // namespace vesparo
