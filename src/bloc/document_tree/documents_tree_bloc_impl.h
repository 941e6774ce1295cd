/*
 * Turns browsing, selection and write events into repository calls, changes to the cached tree and
 * emitted states. `onEvent` picks the `on` overload for the event's type and catches what it
 * throws. Listings enter the cache through `relist` and `storeListing`, which bring the selection
 * up to date in the same step, so the two must not be changed apart. Deletes first compare what
 * the user saw with what the service holds now, then ask, throw or go on. A successful write
 * queues a reload, which comes back later as a `LoadEvent`.
 */
#pragma once

// The definitions of `DocumentsTreeBloc`; included only where a holder instantiates it.

#include "bloc/document_tree/documents_tree_bloc.h"
#include "bloc/document_tree/stale_write_texts.h"
#include "core/message_error.h"
#include "data/repositories/documents_repository.h"
#include "data/services/dio_exception.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace vesparo {

// A case tree starts with an empty root key, which `enterCase` fills with the case id; the user's
// tree has its fixed key from the start.
template <typename Traits>
DocumentsTreeBloc<Traits>::DocumentsTreeBloc(QString name, std::shared_ptr<DocumentsRepository> repository)
    : Bloc<typename Traits::Event, typename Traits::State>(std::move(name), typename Traits::State{})
    , m_repository(std::move(repository))
    , m_tree(Traits::caseTree ? QString() : kUserRootKey)
{}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::onEvent(typename Traits::Event event)
{
    // Before a case is known there is nothing to act on; the screens send nothing but its load then.
    if constexpr (Traits::caseTree) {
        if (!m_caseId && !std::holds_alternative<LoadEvent>(event))
            co_return;
    }
    // The writes a window waits for: kept to name the one refused.
    const auto write = std::visit(
        [](const auto &e) -> std::optional<documents::DocumentsEvent> {
            using E = std::decay_t<decltype(e)>;
            // These events are copied before the dispatch below moves the event into its handler,
            // so that the error state can carry the refused write whole. Other events give none.
            if constexpr (std::is_same_v<E, documents::CreateFoldersEvent> ||
                          std::is_same_v<E, documents::UpdateFileLabelsEvent> ||
                          std::is_same_v<E, documents::UpdateMultiFileLabelsEvent>)
                return e;
            else
                return std::nullopt;
        },
        event);
    // Handlers set the flag just before they throw; clearing it here keeps one event's answer out
    // of the next one's error state.
    m_writeGone = false;
    try {
        // The handler is awaited inside the `try`, so that what it throws after a suspension
        // reaches the catch as well.
        co_await std::visit([this](auto &e) { return this->on(std::move(e)); }, event);
    } catch (...) {
        this->emit(
            typename Traits::ErrorState{std::current_exception(), write, std::exchange(m_writeGone, false)});
        // Without a case there is no loaded state to go back to: `loaded()` would carry an empty
        // case id.
        if (!Traits::caseTree || m_caseId)
            this->emit(loaded());
    }
}

template <typename Traits> void DocumentsTreeBloc<Traits>::enterCase(const QString &caseId)
{
    // Read before `m_caseId` is overwritten, since afterwards a first entry could not be told from
    // a switch.
    const bool switching = m_caseId.has_value();
    m_caseId = caseId;
    m_tree.setRootKey(caseId);
    if (!switching)
        return;
    // Kept across case switches, the holder would otherwise delete hidden entries of the last case from
    // the next one, and a failed first load would leave new folders and uploads aimed at the last case.
    m_selection.clear();
    m_multiSelectMode = false;
    m_tree.resetCurrentFolder();
    m_selectedSourceFile.reset();
}

template <typename Traits> QCoro::Task<QList<DocumentEntity>> DocumentsTreeBloc<Traits>::fetch(QString key)
{
    if constexpr (Traits::caseTree) {
        // The root key of a case tree is the case id, so the root and the folders below it go
        // through the same call with the key as it stands.
        auto entries = co_await m_repository->getCaseFoldersAndFiles(std::move(key));
        co_return entries;
    } else {
        // The root goes out as no parent at all: "_root_" leaves `parent` empty, while a folder
        // key "f7" is sent as "f7".
        std::optional<QString> parent;
        if (key != m_tree.rootKey())
            parent = key;
        auto entries = co_await m_repository->getUserFoldersAndFiles(std::move(parent));
        co_return entries;
    }
}

template <typename Traits> QCoro::Task<bool> DocumentsTreeBloc<Traits>::relist(QString key)
{
    QList<DocumentEntity> entries;
    bool gone = false;
    try {
        entries = co_await fetch(key);
    } catch (...) {
        // A 404 counts as a deletion only below the root. On the root, or with another failure,
        // the exception goes on to the caller, and the cache and the selection stay as they were.
        if (key == m_tree.rootKey() || dioStatusCode(std::current_exception()) != 404)
            throw;
        gone = true;
    }
    if (gone) {
        // For a folder A with file x and a visited subfolder B holding y, the ids let go are A, x,
        // B and y.
        letGo(m_tree.forgetFolder(key));
        co_return false;
    }
    storeListing(key, std::move(entries));
    co_return true;
}

template <typename Traits> void DocumentsTreeBloc<Traits>::letGo(const QSet<QString> &ids)
{
    m_selection.removeAll(ids);
}

template <typename Traits> QCoro::Task<QList<DocumentEntity>> DocumentsTreeBloc<Traits>::refreshSelection()
{
    // A copy, because the relisting below replaces and removes entries of `m_selection` while this
    // list must keep what was chosen at the start.
    const QList<DocumentEntity> chosen = m_selection.values();
    QList<QString> keys;
    // Each folder is asked for once: three entries chosen in folder A and one at the root give two
    // keys, and so two requests.
    for (const auto &entry : chosen) {
        const QString key = m_tree.listedIn(entry);
        if (!keys.contains(key))
            keys.append(key);
    }
    for (const auto &key : std::as_const(keys)) {
        // A folder inside one found gone went with it.
        if (key != m_tree.rootKey() && !m_tree.isCached(key))
            continue;
        co_await relist(key);
    }
    // Whatever the relisting let go is missing from the selection by now, so comparing with the
    // copy finds the lost entries, still with the names to show.
    QList<DocumentEntity> gone;
    for (const auto &entry : chosen) {
        if (!m_selection.contains(entry.id()))
            gone.append(entry);
    }
    co_return gone;
}

template <typename Traits>
void DocumentsTreeBloc<Traits>::ask(QString question, documents::DocumentsEvent overChanges)
{
    auto state = loaded();
    // The question rides on an ordinary loaded state, so the screen keeps its contents.
    // `overChanges` is the event to send if the user agrees: the same write with its comparison
    // turned off.
    state.changedElsewhere = ChangedElsewhere{std::move(question), std::move(overChanges)};
    this->emit(std::move(state));
}

template <typename Traits> void DocumentsTreeBloc<Traits>::reload(std::optional<DocumentEntity> folder)
{
    LoadEvent event;
    event.folder = std::move(folder);
    // Marks which case the reload belongs to, so that the load handler can drop it if another case
    // was entered while it waited.
    if constexpr (Traits::caseTree)
        event.forCase = m_caseId;
    // The load is only queued here, so a handler may call this and then throw: the error is
    // emitted first and the reload still follows.
    this->add(std::move(event));
}

template <typename Traits>
void DocumentsTreeBloc<Traits>::storeListing(const QString &key, QList<DocumentEntity> entries)
{
    // The selection keeps entries as they were chosen: held across reloads, they would carry labels and
    // names the service no longer has, and a label window filled from them would write those back.
    // A folder gone from the listing took with it what was seen inside it.
    const QSet<QString> listedBefore = m_tree.idsOf(key);
    // Gathered before `store` replaces the old listing. It starts with every folder listed there,
    // and the subtraction leaves those that vanished: old A, B, f1 and new B, f1, f2 leave A.
    QSet<QString> goneFolders;
    for (const auto &entry : m_tree.entriesOf(key)) {
        if (entry.isFolder())
            goneFolders.insert(entry.id());
    }
    m_tree.store(key, std::move(entries));
    const QSet<QString> &listedNow = m_tree.idsOf(key);
    goneFolders.subtract(listedNow);
    QSet<QString> gone;
    for (const auto &folder : std::as_const(goneFolders))
        gone.unite(m_tree.forgetFolder(folder));
    // Comes after the vanished folders were forgotten, because the cache has to drop them even
    // when nothing is chosen.
    if (m_selection.isEmpty())
        return;
    // An entry leaves for one of two reasons: this listing held it and no longer does, or it was
    // seen inside a vanished folder. Entries chosen in other folders match neither and stay.
    m_selection.removeWhere([&](const QString &id) {
        return (listedBefore.contains(id) && !listedNow.contains(id)) || gone.contains(id);
    });
    for (const auto &entry : m_tree.entriesOf(key)) {
        if (m_selection.contains(entry.id()))
            m_selection.put(entry.id(), entry);
    }
}

template <typename Traits>
void DocumentsTreeBloc<Traits>::relabel(const QHash<QString, QList<QString>> &labelsById)
{
    m_tree.relabel(labelsById);
    // The selection holds entries of its own, which the change to the cached listings does not
    // reach. A copy is walked because `put` changes the selection.
    const QList<DocumentEntity> chosen = m_selection.values();
    for (const auto &entry : chosen) {
        if (const auto found = labelsById.constFind(entry.id()); found != labelsById.cend() && entry.isFile())
            m_selection.put(entry.id(), DocumentTree::relabelled(entry, *found));
    }
}

template <typename Traits>
std::pair<QList<QString>, QList<QString>> DocumentsTreeBloc<Traits>::selectedIds() const
{
    // Choosing folder A, then files x and y, gives files x, y and folders A; the repository takes
    // the two kinds as separate arguments.
    QList<QString> files, folders;
    for (const auto &entry : m_selection.values())
        (entry.isFile() ? files : folders).append(entry.id());
    return {files, folders};
}

template <typename Traits> bool DocumentsTreeBloc<Traits>::allCurrentDocumentsSelected() const
{
    // Tests the whole cached listing, including files the label filter hides, which matches what
    // selecting all puts into the selection.
    return m_selection.containsAll(m_tree.currentEntries());
}

template <typename Traits> typename Traits::LoadedState DocumentsTreeBloc<Traits>::loaded() const
{
    LoadedState state;
    if constexpr (Traits::caseTree)
        state.caseId = m_caseId.value_or(QString());
    state.documents = m_tree.visibleEntries();
    state.currentFolder = m_tree.currentFolder();
    state.browsingType = m_tree.browsingType();
    state.fullPath = m_tree.fullPath();
    state.selectedSourceFile = m_selectedSourceFile;
    state.selectedPage = m_selectedPage;
    state.fileListSorting = m_tree.sorting();
    state.allLabels = m_tree.allLabels();
    state.folderLabels = m_tree.folderLabels();
    state.filterLabels = m_tree.filterLabels();
    state.showNonLabeled = m_tree.showNonLabeled();
    state.multiSelectMode = m_multiSelectMode;
    state.selectedDocumentIds = m_selection.ids();
    state.selectedDocuments = m_selection.values();
    state.allCurrentDocumentsSelected = allCurrentDocumentsSelected();
    const QSet<QString> &here = m_tree.currentIds();
    // A chosen entry outside the open folder counts as elsewhere whatever its labels; only files
    // of the open folder are tested against the filter. With a and b listed here, b filtered out,
    // and a, b and z chosen, z adds one to the first count and b one to the second.
    for (const auto &entry : m_selection.values()) {
        if (!here.contains(entry.id()))
            ++state.selectedInOtherFolders;
        else if (const auto *file = entry.file(); file && !m_tree.passesFilter(*file))
            ++state.selectedHiddenByFilter;
    }
    return state;
}

template <typename Traits> typename Traits::LoadedState DocumentsTreeBloc<Traits>::loading() const
{
    // Built on the full loaded state, so the folder's contents stay on screen while a request
    // runs.
    auto state = loaded();
    state.loading = true;
    return state;
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(LoadEvent event)
{
    if constexpr (Traits::caseTree) {
        if (!m_caseId && !event.caseId)
            co_return;
        // The user moved to another case while this reload waited: its folder belongs to the last case.
        if (event.forCase && event.forCase != m_caseId)
            co_return;
        // A load that names no case, or names the current one, keeps the selection and the open
        // folder. With "c1" open, "c1" changes nothing here and "c2" starts afresh.
        if (event.caseId && event.caseId != m_caseId)
            enterCase(*event.caseId);
    }
    // A silent load shows nothing until its result is there. A full one emits a state without the
    // folder's contents; otherwise the contents stay, marked as loading.
    if (!event.silent) {
        if (event.fullLoading)
            this->emit(typename Traits::LoadingState{});
        else
            this->emit(loading());
    }
    // A user without labels is asked again on every load.
    if (m_tree.labelsUnderUser().isEmpty()) {
        const auto labels = co_await m_repository->getLabelsUnderUser();
        m_tree.setLabelsUnderUser(labels);
    }
    // Worked out after `enterCase`, so that a load without a folder gets the new case's id as its
    // key.
    const QString key = m_tree.keyOf(event.folder);
    if (!event.useCache) {
        // Looked up before `relist`, which forgets a folder it finds gone. For the root it stays
        // empty and is not used, since `relist` answers false only for folders below the root.
        const QString listedIn = event.folder ? m_tree.listedIn(*event.folder) : QString();
        if (!co_await relist(key)) {
            // Someone else deleted the folder since it was listed: the listing it showed in is read again,
            // and the user stays where they were.
            co_await relist(listedIn);
            throw MessageError(stale_write_texts::folderGone());
        }
    }
    // Reached only when the listing is ready. A load that fails at `relist` leaves the open folder
    // and file as they were after any case switch.
    m_selectedSourceFile.reset();
    m_tree.open(event.folder);
    this->emit(loaded());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::CreateFoldersEvent event)
{
    const auto &folder = m_tree.currentFolder();
    QString parent;
    if (folder) {
        parent = folder->id();
    } else {
        // The user's tree holds only the user's own folder and the cases folder at its root.
        if constexpr (!Traits::caseTree)
            co_return;
        // At the root of a case tree the case id serves as the parent id.
        parent = m_tree.rootKey();
    }
    this->emit(loading());
    bool gone = false;
    try {
        co_await m_repository->createFolders(std::move(event.names), parent);
    } catch (...) {
        // Someone else deleted the folder it was to go in.
        if (!folder || dioStatusCode(std::current_exception()) != 404)
            throw;
        gone = true;
    }
    if (gone) {
        // The parent has to be found before the folder is forgotten, as the search goes through
        // the cached listings. The reload then moves the user up to it.
        const auto up = m_tree.parentOf(*folder);
        letGo(m_tree.forgetFolder(parent));
        reload(up);
        // Tells the error state that sending the same folder names again cannot succeed.
        m_writeGone = true;
        throw MessageError(stale_write_texts::folderGone());
    }
    // This state still shows the listing from before the write; the new folders appear with the
    // reload queued below.
    auto success = loaded();
    success.createFolderSuccess = true;
    this->emit(std::move(success));
    reload(m_tree.currentFolder());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::DeleteFolderEvent event)
{
    // A copy, since the folder is still needed after the tree's listings have changed.
    const auto folder = m_tree.currentFolder();
    if (!folder)
        co_return;
    this->emit(loading());
    // Found while the folder is still in the cache: both the check and the delete below may forget
    // it.
    const auto parent = m_tree.parentOf(*folder);
    const QString key = folder->id();
    // The event sent again after the user agreed skips this comparison and goes straight to the
    // delete.
    if (!event.overChanges) {
        // Everything in it goes: what someone else put there or changed since it was listed is asked about.
        const QList<DocumentEntity> seen = m_tree.entriesOf(key);
        // Named before the test: GCC 12 corrupts the resume of `if (!co_await …)`.
        const bool held = co_await relist(key);
        if (!held) {
            reload(parent);
            throw MessageError(stale_write_texts::folderGone());
        }
        // Maps an id to its position in the earlier listing, with -1 for an entry not listed then.
        // Seen a, b and now b, c: c is added, and b is compared with `seen[1]`. Entries that
        // disappeared meanwhile are not reported.
        QHash<QString, qsizetype> before;
        for (qsizetype i = 0; i < seen.size(); ++i)
            before.insert(seen[i].id(), i);
        QList<QString> added, changed;
        for (const auto &entry : m_tree.entriesOf(key)) {
            const auto was = before.value(entry.id(), -1);
            if (was < 0)
                added << entry.name();
            else if (!stale_write_texts::changesOf(seen[was], entry).isEmpty())
                changed << seen[was].name();
        }
        if (!added.isEmpty() || !changed.isEmpty()) {
            // Opened again so that the labels and the browsing type follow the fresh listing
            // before `ask` builds its state from them.
            m_tree.open(folder);
            ask(stale_write_texts::folderChanged(added, changed),
                documents::DeleteFolderEvent{.overChanges = true});
            co_return;
        }
    }
    co_await m_repository->deleteFolder(key);
    letGo(m_tree.forgetFolder(key));
    // The deleted folder is still the open one and has no cached listing now, so the state stays
    // marked as loading until the reload opens the parent.
    auto success = loading();
    success.deleteFolderSuccess = true;
    this->emit(std::move(success));
    reload(parent);
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::DeleteFileEvent event)
{
    this->emit(loading());
    // The file as the user saw it, taken from the open folder or else from the open source file.
    // When neither has it, there is nothing to compare and the delete goes on without a question.
    std::optional<DocumentEntity> base;
    for (const auto &entry : m_tree.currentEntries()) {
        if (entry.id() == event.fileId)
            base = entry;
    }
    if (!base && m_selectedSourceFile && m_selectedSourceFile->id == event.fileId)
        base = DocumentEntity(*m_selectedSourceFile);
    // Asked even after the user agreed to go over changes, because the file may have been deleted
    // in the meantime.
    const auto stored = co_await m_repository->storedFile(event.fileId);
    if (!stored) {
        letGo({event.fileId});
        reload(m_tree.currentFolder());
        throw MessageError(stale_write_texts::fileGone(base ? base->name() : event.fileId));
    }
    if (base && !event.overChanges) {
        const QString changes = stale_write_texts::changesOf(*base, DocumentEntity(*stored));
        if (!changes.isEmpty()) {
            ask(stale_write_texts::fileChanged(base->name(), changes),
                documents::DeleteFileEvent{.fileId = event.fileId, .overChanges = true});
            co_return;
        }
    }
    // The id is moved out of the event here, so later steps read it from `files`, which is passed
    // on without a move for that reason.
    QList<QString> files{std::move(event.fileId)};
    QList<QString> folders;
    co_await m_repository->deleteFilesFolders(files, std::move(folders));
    letGo({files.first()});
    auto success = loading();
    success.deleteFileSuccess = true;
    this->emit(std::move(success));
    reload(m_tree.currentFolder());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectSourceFileEvent event)
{
    // Cleared before the request, so that a failure leaves no file open rather than the one opened
    // before.
    m_selectedSourceFile.reset();
    m_selectedPage.reset();
    this->emit(loading());
    const auto file = co_await m_repository->storedFile(event.fileId);
    if (!file) {
        // Someone else deleted the file since it was listed: the listing that showed it is read again.
        QString name = event.fileId;
        // The open folder is the fallback when its listing does not hold the file; the id then
        // stands in for the name.
        QString listedIn = m_tree.keyOf(m_tree.currentFolder());
        for (const auto &entry : m_tree.currentEntries()) {
            if (entry.id() == event.fileId) {
                name = entry.name();
                listedIn = m_tree.listedIn(entry);
            }
        }
        // The answer is not needed: if the folder is gone too, `relist` has forgotten it, and the
        // user is told about the file either way.
        co_await relist(listedIn);
        throw MessageError(stale_write_texts::fileGone(name));
    }
    m_selectedSourceFile = file;
    m_selectedPage = 1;
    this->emit(loaded());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectFilePageEvent event)
{
    m_selectedPage = event.page;
    this->emit(loaded());
    co_return;
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::UpdateFileLabelsEvent event)
{
    this->emit(loading());
    // Copied first, because the file is moved into the repository call and the message below may
    // need its name.
    const QString name = event.file.name;
    const auto written =
        co_await m_repository->updateFileLabels(std::move(event.file), std::move(event.labels));
    // Applied before a state is built, so that the success already shows the written labels
    // without waiting for the reload.
    relabel(written.labelsById);
    if (!written.gone.isEmpty()) {
        reload(m_tree.currentFolder());
        letGo({written.gone.first().id});
        m_writeGone = true;
        throw MessageError(stale_write_texts::labelFilesGone({name}, false));
    }
    auto success = loaded();
    success.updateFileLabelsSuccess = true;
    this->emit(std::move(success));
    reload(m_tree.currentFolder());
}

template <typename Traits>
QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::UpdateMultiFileLabelsEvent event)
{
    this->emit(loading());
    // Declared outside the `try` because the result is read after it.
    DocumentsRepository::LabelsWritten written;
    try {
        written = co_await m_repository->updateMultiFileLabels(std::move(event.files),
                                                               std::move(event.labelsByFileId));
    } catch (...) {
        // Part of a batch may be stored before it fails: the folder shows what the service holds.
        reload(m_tree.currentFolder());
        // Passed on unchanged and with `m_writeGone` still false, so the error state does not
        // report the write's target as gone.
        throw;
    }
    // Comes before the check for gone files, so that labels stored for the others are kept when
    // this handler throws.
    relabel(written.labelsById);
    if (!written.gone.isEmpty()) {
        QSet<QString> gone;
        QList<QString> names;
        for (const auto &file : std::as_const(written.gone)) {
            gone.insert(file.id);
            names << file.name;
        }
        letGo(gone);
        reload(m_tree.currentFolder());
        // The others' labels are stored; the gone ones cannot be.
        m_writeGone = true;
        // The second argument says whether any labels were stored. Three files with one gone give
        // one name and true; all three gone give three names and false.
        throw MessageError(stale_write_texts::labelFilesGone(names, !written.labelsById.isEmpty()));
    }
    auto success = loaded();
    success.updateMultiFilesLabelsSuccess = true;
    this->emit(std::move(success));
    reload(m_tree.currentFolder());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::LoadAllLabelsUnderUserEvent)
{
    // Unlike a load, which asks only while the user has no labels, this asks every time and
    // replaces those held.
    const auto labels = co_await m_repository->getLabelsUnderUser();
    m_tree.setLabelsUnderUser(labels);
    this->emit(loaded());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectSortingEvent event)
{
    m_tree.selectSorting(event.fileListSortingType);
    this->emit(loaded());
    co_return;
}

template <typename Traits>
QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectFilterLabelEvent event)
{
    // A refused toggle changed nothing, so no state is emitted for it.
    if (m_tree.toggleFilterLabel(event.label))
        this->emit(loaded());
    co_return;
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectAllLabelsEvent)
{
    if (m_tree.toggleAllLabels())
        this->emit(loaded());
    co_return;
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectNonLabeledEvent)
{
    if (m_tree.toggleNonLabeled())
        this->emit(loaded());
    co_return;
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::ToggleMultiSelectMode)
{
    // Tested before the flip: true here means that the mode is being left, and the choice goes
    // with it.
    if (m_multiSelectMode)
        m_selection.clear();
    m_multiSelectMode = !m_multiSelectMode;
    this->emit(loaded());
    co_return;
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectDocumentEvent event)
{
    // Read out before the call, since a moved-from document could otherwise be asked for its id:
    // the order in which arguments are evaluated is not fixed.
    const QString id = event.document.id();
    m_selection.toggle(id, std::move(event.document));
    this->emit(loaded());
    co_return;
}

template <typename Traits>
QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::SelectAllCurrentDocumentsEvent)
{
    // Takes the whole listing, files hidden by the filter included; `loaded()` then counts those,
    // so the screen can tell the user about them.
    m_selection.putAll(m_tree.currentEntries(), m_tree.currentIds());
    this->emit(loaded());
    co_return;
}

template <typename Traits>
QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::UnselectAllCurrentDocumentsEvent)
{
    // Only ids of the open folder are gathered, so that what was chosen in other folders stays
    // chosen.
    QSet<QString> current;
    for (const auto &entry : m_tree.currentEntries())
        current.insert(entry.id());
    m_selection.removeAll(current);
    this->emit(loaded());
    co_return;
}

template <typename Traits>
QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::DeleteSelectedFilesEvent event)
{
    if (!m_multiSelectMode)
        co_return;
    this->emit(loading());
    // Copied before the refresh puts the entries as now listed into the selection; the comparison
    // below needs both versions.
    const QList<DocumentEntity> chosen = m_selection.values();
    const auto gone = co_await refreshSelection();
    if (!gone.isEmpty()) {
        QList<QString> names;
        for (const auto &entry : gone)
            names << entry.name();
        // The gone entries have already left the selection, so a second try acts on the remaining
        // ones.
        throw MessageError(stale_write_texts::selectionGone(names, true));
    }
    if (!event.overChanges) {
        const QList<DocumentEntity> &now = m_selection.values();
        // Finds the refreshed version of each chosen entry by id, so the comparison does not
        // depend on the two lists having the same order.
        QHash<QString, qsizetype> at;
        for (qsizetype i = 0; i < now.size(); ++i)
            at.insert(now[i].id(), i);
        QList<QString> changed;
        for (const auto &entry : chosen) {
            if (const auto i = at.value(entry.id(), -1);
                i >= 0 && !stale_write_texts::changesOf(entry, now[i]).isEmpty())
                changed << entry.name();
        }
        if (!changed.isEmpty()) {
            ask(stale_write_texts::selectionChanged(changed),
                documents::DeleteSelectedFilesEvent{.overChanges = true});
            co_return;
        }
    }
    // Read after the refresh, so the ids are those of entries the service still listed.
    auto ids = selectedIds();
    co_await m_repository->deleteFilesFolders(std::move(ids.first), std::move(ids.second));
    m_selection.clear();
    // The success still shows the mode, so the screen can tell what ended.
    auto success = loading();
    success.deleteSelectedDocumentsSuccess = true;
    this->emit(std::move(success));
    // Turned off only after the success was emitted; the states of the reload are the first to
    // show it.
    m_multiSelectMode = false;
    reload(m_tree.currentFolder());
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::DownloadSelectedFilesEvent)
{
    if (!m_multiSelectMode)
        co_return;
    this->emit(loading());
    // The download needs everything chosen to exist still, but unlike the delete it does not ask
    // about changed names or labels.
    const auto gone = co_await refreshSelection();
    if (!gone.isEmpty()) {
        QList<QString> names;
        for (const auto &entry : gone)
            names << entry.name();
        throw MessageError(stale_write_texts::selectionGone(names, false));
    }
    auto ids = selectedIds();
    const auto url = co_await m_repository->downloadFilesFolders(std::move(ids.first), std::move(ids.second));
    // The selection stays until the screen has the address opened: without a browser nothing downloads,
    // and the user may try again or copy the address.
    auto done = loaded();
    done.downloadSelectedDocumentsUrl = url;
    this->emit(std::move(done));
}

template <typename Traits> QCoro::Task<> DocumentsTreeBloc<Traits>::on(documents::DownloadOpenedEvent)
{
    // The mode may have been left while the address was being opened; then the choice was already
    // dropped and there is nothing to end.
    if (!m_multiSelectMode)
        co_return;
    m_selection.clear();
    m_multiSelectMode = false;
    this->emit(loaded());
    co_return;
}

} // namespace vesparo
