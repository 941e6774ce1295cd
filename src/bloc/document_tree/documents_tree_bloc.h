#pragma once

#include "bloc/document_tree/document_tree.h"
#include "bloc/document_tree/ordered_selection.h"
#include "bloc/documents/documents_event.h"
#include "core/bloc.h"

#include <memory>
#include <optional>

namespace vesparo {

class DocumentsRepository;

// The browsing holder of a folder tree, written once for the two twins: a case's tree (`DocumentsBloc`)
// and the user's own tree (`GlobalDocumentsBloc`). `Traits` names the holder's event and state types and
// whether it browses a case:
//   Event, State, LoadEvent, LoadedState, LoadingState, ErrorState; static constexpr bool caseTree.
// A case tree keys its root by the case id and lists it through the case's listing; the user's tree keys
// its root "_root_", lists its root without a parent, and makes no folder at the root.
//
// Every handler runs under one catch: a failure emits the error state and then the loaded state as the
// handler left the holder. Writes reload the folder they touched through the holder's own queue.
template <typename Traits>
class DocumentsTreeBloc : public Bloc<typename Traits::Event, typename Traits::State> {
public:
    // The cache key of the user tree's root.
    static inline const QString kUserRootKey = QStringLiteral("_root_");

protected:
    DocumentsTreeBloc(QString name, std::shared_ptr<DocumentsRepository> repository);

    QCoro::Task<> onEvent(typename Traits::Event event) override;

private:
    using LoadEvent = typename Traits::LoadEvent;
    using LoadedState = typename Traits::LoadedState;

    QCoro::Task<> on(LoadEvent event);
    QCoro::Task<> on(documents::CreateFoldersEvent event);
    QCoro::Task<> on(documents::DeleteFolderEvent event);
    QCoro::Task<> on(documents::DeleteFileEvent event);
    QCoro::Task<> on(documents::SelectSourceFileEvent event);
    QCoro::Task<> on(documents::SelectFilePageEvent event);
    QCoro::Task<> on(documents::UpdateFileLabelsEvent event);
    QCoro::Task<> on(documents::UpdateMultiFileLabelsEvent event);
    QCoro::Task<> on(documents::LoadAllLabelsUnderUserEvent event);
    QCoro::Task<> on(documents::SelectSortingEvent event);
    QCoro::Task<> on(documents::SelectFilterLabelEvent event);
    QCoro::Task<> on(documents::SelectAllLabelsEvent event);
    QCoro::Task<> on(documents::SelectNonLabeledEvent event);
    QCoro::Task<> on(documents::ToggleMultiSelectMode event);
    QCoro::Task<> on(documents::SelectDocumentEvent event);
    QCoro::Task<> on(documents::SelectAllCurrentDocumentsEvent event);
    QCoro::Task<> on(documents::UnselectAllCurrentDocumentsEvent event);
    QCoro::Task<> on(documents::DeleteSelectedFilesEvent event);
    QCoro::Task<> on(documents::DownloadSelectedFilesEvent event);
    QCoro::Task<> on(documents::DownloadOpenedEvent event);

    // A case tree moves to another case: nothing of the last case may act on this one.
    void enterCase(const QString &caseId);
    // The listing of the folder cached under `key` (the root key: the root).
    QCoro::Task<QList<DocumentEntity>> fetch(QString key);
    // Lists the folder under `key` again and stores it; a folder the service no longer holds is forgotten
    // with everything seen inside it, and its entries leave the selection. False when it was gone.
    QCoro::Task<bool> relist(QString key);
    // The service holds these entries no more: they leave the selection.
    void letGo(const QSet<QString> &ids);
    // Lists again every folder the chosen entries were seen in, so that the selection holds what the
    // service holds now. Gives the chosen entries that are gone.
    QCoro::Task<QList<DocumentEntity>> refreshSelection();
    // The loaded state with a question before a write goes on.
    void ask(QString question, documents::DocumentsEvent overChanges);
    // Queues a plain load of `folder` (none: the root) behind the events already waiting.
    void reload(std::optional<DocumentEntity> folder);
    // Stores a folder's new listing and lets the selection follow it: what was chosen from the listing
    // takes the entry as now listed, and what the listing no longer holds is let go.
    void storeListing(const QString &key, QList<DocumentEntity> entries);
    // After a label write: the files, in the cache and in the selection, carry the labels written.
    void relabel(const QHash<QString, QList<QString>> &labelsById);
    // The chosen files' ids and, apart, the chosen folders' ids, each in the order of choosing.
    std::pair<QList<QString>, QList<QString>> selectedIds() const;
    bool allCurrentDocumentsSelected() const;
    LoadedState loaded() const;
    LoadedState loading() const;

    std::shared_ptr<DocumentsRepository> m_repository;
    std::optional<QString> m_caseId;
    DocumentTree m_tree;
    // The failing write's target is gone: there is nothing to send again.
    bool m_writeGone = false;
    std::optional<FileEntity> m_selectedSourceFile;
    std::optional<int> m_selectedPage;
    bool m_multiSelectMode = false;
    OrderedSelection<DocumentEntity> m_selection;
};

} // namespace vesparo
