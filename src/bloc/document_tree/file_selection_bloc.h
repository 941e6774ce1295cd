#pragma once

#include "bloc/document_tree/document_tree.h"
#include "bloc/document_tree/ordered_selection.h"
#include "core/bloc.h"

#include <memory>
#include <optional>

namespace vesparo {

class DocumentsRepository;

// The choice of source files from a folder tree, written once for the two holders that make it: a
// report's files from a case's tree (`DirectoryBloc`) and a research conversation's files from the user's
// own tree (`GlobalDirectoryBloc`). It browses the tree, keeps the chosen files across folders in the
// order of choosing, picks or lets go of a whole folder's files, and replaces the choice with the files a
// list of ids names.
//
// `Holder` is the holder itself: the events the core does not know go to its `on` overloads. `Traits`
// names the holder's types and its rules:
//   Event, State, LoadEvent, LoadedState, LoadingState, SelectFileEvent, SelectAllCurrentFilesEvent,
//   UnselectAllCurrentFilesEvent, SelectByFileIdsEvent;
//   Chosen: what the selection keeps of a file, with `id`;
//   static bool pickable(const FileEntity &): the status rule of picking a folder's files in bulk;
//   static Chosen choose(const FileEntity &);
//   static State error(std::exception_ptr): the state a failed handler leaves; the user's tree takes the
//   load that failed as well, `error(std::exception_ptr, std::optional<LoadEvent>)`, and shows its loaded
//   state after it;
//   static constexpr bool caseTree: a case's tree, named by the first load, whose loads of another case
//   start afresh; otherwise the user's own tree, narrowed by a search text, whose states tell whether the
//   number of chosen files moved and which state ends a load.
template <typename Holder, typename Traits>
class FileSelectionBloc : public Bloc<typename Traits::Event, typename Traits::State> {
protected:
    using LoadedState = typename Traits::LoadedState;
    using Chosen = typename Traits::Chosen;

    FileSelectionBloc(QString name, std::shared_ptr<DocumentsRepository> repository, QString rootKey = {});

    QCoro::Task<> onEvent(typename Traits::Event event) override;

    // The state as the holder stands. A case tree throws before its case is known: there is no case to
    // show.
    LoadedState loaded() const;
    // The loaded state; in the user's tree also telling whether the number of chosen files moved from
    // `before`.
    LoadedState changedFrom(qsizetype before) const;

    DocumentTree m_tree;
    OrderedSelection<Chosen> m_selection;
    // Narrows the open folder's entries; the case tree has none.
    QString m_searchText;

private:
    QCoro::Task<> on(typename Traits::LoadEvent event);
    QCoro::Task<> on(typename Traits::SelectFileEvent event);
    QCoro::Task<> on(typename Traits::SelectAllCurrentFilesEvent event);
    QCoro::Task<> on(typename Traits::UnselectAllCurrentFilesEvent event);
    QCoro::Task<> on(typename Traits::SelectByFileIdsEvent event);
    // Any other event is the holder's own.
    template <typename E> QCoro::Task<> on(E event)
    {
        return static_cast<Holder *>(this)->on(std::move(event));
    }

    bool selectable(const FileEntity &file) const;
    bool allCurrentFilesSelected() const;

    std::shared_ptr<DocumentsRepository> m_repository;
    std::optional<QString> m_caseId;
};

} // namespace vesparo
