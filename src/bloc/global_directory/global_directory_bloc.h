#pragma once

#include "bloc/document_tree/document_tree.h"
#include "bloc/document_tree/ordered_selection.h"
#include "bloc/global_directory/global_directory_event.h"
#include "bloc/global_directory/global_directory_state.h"
#include "core/bloc.h"

#include <memory>

namespace vesparo {

class DocumentsRepository;

// The choice of the user's files as sources of a research conversation: browses the user's own tree
// (oldest files first, every file let through by labels), narrows it by a search text, and keeps the
// chosen files with whether they were mentioned in the chat input. Only ready files are picked in bulk.
// A failure emits the error state alone.
class GlobalDirectoryBloc final
    : public Bloc<global_directory::GlobalDirectoryEvent, global_directory::GlobalDirectoryState> {
public:
    explicit GlobalDirectoryBloc(std::shared_ptr<DocumentsRepository> repository);

    // The cache key of the tree's root.
    static inline const QString kRootKey = QStringLiteral("_root_");

protected:
    QCoro::Task<> onEvent(global_directory::GlobalDirectoryEvent event) override;

private:
    QCoro::Task<> on(global_directory::LoadDirectoryEvent event);
    QCoro::Task<> on(global_directory::SearchTextEvent event);
    QCoro::Task<> on(global_directory::SelectFileEvent event);
    QCoro::Task<> on(global_directory::SelectAllCurrentFilesEvent event);
    QCoro::Task<> on(global_directory::UnselectAllCurrentFilesEvent event);
    QCoro::Task<> on(global_directory::ReplaceSelectedMentionedFilesEvent event);
    QCoro::Task<> on(global_directory::LoadSelectedFilesByFileIdsEvent event);

    bool selectable(const FileEntity &file) const;
    bool allCurrentFilesSelected() const;
    global_directory::DirectoryLoadedState loaded() const;
    // The loaded state, telling whether the number of chosen files moved from `before`.
    global_directory::DirectoryLoadedState changedFrom(qsizetype before) const;

    std::shared_ptr<DocumentsRepository> m_repository;
    DocumentTree m_tree{kRootKey};
    OrderedSelection<FileSelection> m_selection;
    QString m_searchText;
};

} // namespace vesparo
