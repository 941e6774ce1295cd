/*
 * Runs the choice of files over a folder tree: onEvent hands an event to its on overload, which
 * changes m_tree or m_selection and emits a state that loaded() builds afresh from both. A load
 * stores a folder's entries under the folder's key and then opens it; picking and letting go in
 * bulk work on the entries of the folder open at that moment. An exception from a handler comes
 * back to onEvent and becomes an error state. Traits::caseTree chooses at compile time, so a
 * branch may name members that the other tree's types lack.
 */
#pragma once

// The definitions of `FileSelectionBloc`; included only where a holder instantiates it.

#include "bloc/document_tree/file_selection_bloc.h"
#include "data/repositories/documents_repository.h"

#include <stdexcept>

namespace vesparo {

template <typename Holder, typename Traits>
FileSelectionBloc<Holder, Traits>::FileSelectionBloc(QString name,
                                                     std::shared_ptr<DocumentsRepository> repository,
                                                     QString rootKey)
    : Bloc<typename Traits::Event, typename Traits::State>(std::move(name), typename Traits::State{})
    , m_tree(std::move(rootKey))
    , m_repository(std::move(repository))
{}

template <typename Holder, typename Traits>
QCoro::Task<> FileSelectionBloc<Holder, Traits>::onEvent(typename Traits::Event event)
{
    // Copied before the visit, because the handler there moves the event's contents away.
    std::optional<typename Traits::LoadEvent> load;
    if constexpr (!Traits::caseTree) {
        if (const auto *asked = std::get_if<typename Traits::LoadEvent>(&event))
            load = *asked;
    }
    std::exception_ptr failure;
    try {
        // For the five event types named in Traits the overloads of this class win over the
        // template; the rest pass through the template to the holder.
        co_await std::visit([this](auto &e) { return this->on(std::move(e)); }, event);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if constexpr (Traits::caseTree) {
        this->emit(Traits::error(failure));
    } else {
        // The user's tree says which load failed, to try again, and goes back to what it holds: the page
        // must not wait for a load that is over, and the files chosen so far stay chosen.
        this->emit(Traits::error(failure, std::move(load)));
        this->emit(loaded());
    }
}

template <typename Holder, typename Traits>
bool FileSelectionBloc<Holder, Traits>::selectable(const FileEntity &file) const
{
    return Traits::pickable(file) && m_tree.passesFilter(file);
}

// With two selectable files and one of them chosen the answer is false; folders and unselectable
// files do not count. A folder without a selectable file gives false as well.
template <typename Holder, typename Traits>
bool FileSelectionBloc<Holder, Traits>::allCurrentFilesSelected() const
{
    bool any = false;
    for (const auto &entry : m_tree.currentEntries()) {
        const auto *file = entry.file();
        if (!file || !selectable(*file))
            continue;
        if (!m_selection.contains(file->id))
            return false;
        any = true;
    }
    return any;
}

template <typename Holder, typename Traits>
typename Traits::LoadedState FileSelectionBloc<Holder, Traits>::loaded() const
{
    LoadedState state;
    if constexpr (Traits::caseTree) {
        if (!m_caseId)
            throw std::logic_error("The file selection has no case yet");
        state.caseId = *m_caseId;
    }
    state.documents = m_tree.visibleEntries(m_searchText);
    state.currentFolder = m_tree.currentFolder();
    state.browsingType = m_tree.browsingType();
    state.fullPath = m_tree.fullPath();
    state.sorting = m_tree.sorting();
    state.allLabels = m_tree.allLabels();
    state.folderLabels = m_tree.folderLabels();
    state.filterLabels = m_tree.filterLabels();
    state.showNonLabeled = m_tree.showNonLabeled();
    state.selectedFileIds = m_selection.ids();
    state.selectedFiles = m_selection.values();
    state.allCurrentFilesSelected = allCurrentFilesSelected();
    return state;
}

// Compares counts, not contents: picking a folder whose files are all chosen already renews their
// values but reports no move.
template <typename Holder, typename Traits>
typename Traits::LoadedState FileSelectionBloc<Holder, Traits>::changedFrom(qsizetype before) const
{
    auto state = loaded();
    if constexpr (!Traits::caseTree)
        state.selectedFilesChanged = m_selection.size() != before;
    return state;
}

template <typename Holder, typename Traits>
QCoro::Task<> FileSelectionBloc<Holder, Traits>::on(typename Traits::LoadEvent event)
{
    if constexpr (Traits::caseTree) {
        // With no case known or named, loaded() would throw further down, so the event is dropped
        // and no state is emitted.
        if (!m_caseId && !event.caseId)
            co_return;
        // A load that names no case, or the present one, keeps the choice and the open folder.
        // Going from case A to case B empties the choice, leaves the folder and makes B the root
        // key; the first case has nothing to drop.
        if (event.caseId && event.caseId != m_caseId) {
            // Files of the last case must not go into a report of this one.
            if (m_caseId) {
                m_selection.clear();
                m_tree.resetCurrentFolder();
            }
            m_caseId = event.caseId;
            m_tree.setRootKey(*m_caseId);
        }
    } else if (event.clear) {
        // The user's labels stay: they do not depend on where the page starts.
        m_tree.clear();
        m_selection.clear();
        m_searchText.clear();
    }
    if (event.fullLoading) {
        this->emit(typename Traits::LoadingState{});
    } else {
        auto state = loaded();
        state.loading = true;
        this->emit(std::move(state));
    }
    // While the user has no labels the list stays empty, so the next load asks again.
    if (m_tree.labelsUnderUser().isEmpty()) {
        const auto labels = co_await m_repository->getLabelsUnderUser();
        m_tree.setLabelsUnderUser(labels);
    }
    const QString key = m_tree.keyOf(event.folder);
    // With useCache no entries are requested and the folder opens on what the tree holds.
    // Otherwise they are stored before open, so a failed request does not move the tree to the new
    // folder.
    if (!event.useCache) {
        if constexpr (Traits::caseTree) {
            auto entries = co_await m_repository->getCaseFoldersAndFiles(key);
            m_tree.store(key, std::move(entries));
        } else {
            std::optional<QString> parent;
            if (event.folder)
                parent = event.folder->id();
            auto entries = co_await m_repository->getUserFoldersAndFiles(std::move(parent));
            m_tree.store(key, std::move(entries));
        }
    }
    m_tree.open(event.folder);
    auto state = loaded();
    if constexpr (!Traits::caseTree)
        state.directoryLoaded = true;
    this->emit(std::move(state));
}

template <typename Holder, typename Traits>
QCoro::Task<> FileSelectionBloc<Holder, Traits>::on(typename Traits::SelectFileEvent event)
{
    const auto before = m_selection.size();
    // A copy, since the file is moved away in the same call and would take its id along.
    const QString id = event.file.id;
    m_selection.toggle(id, std::move(event.file));
    this->emit(changedFrom(before));
    co_return;
}

template <typename Holder, typename Traits>
QCoro::Task<> FileSelectionBloc<Holder, Traits>::on(typename Traits::SelectAllCurrentFilesEvent)
{
    const auto before = m_selection.size();
    m_selection.reserve(m_tree.currentEntries().size());
    for (const auto &entry : m_tree.currentEntries()) {
        if (const auto *file = entry.file(); file && selectable(*file))
            m_selection.put(file->id, Traits::choose(*file));
    }
    this->emit(changedFrom(before));
    co_return;
}

template <typename Holder, typename Traits>
QCoro::Task<> FileSelectionBloc<Holder, Traits>::on(typename Traits::UnselectAllCurrentFilesEvent)
{
    const auto before = m_selection.size();
    // Unlike picking, this takes the folder's files whether selectable or not, so a chosen file
    // that the label filter hides goes too. With three files chosen and two of them here, one
    // stays.
    QSet<QString> current;
    for (const auto &entry : m_tree.currentEntries()) {
        if (entry.isFile())
            current.insert(entry.id());
    }
    m_selection.removeAll(current);
    this->emit(changedFrom(before));
    co_return;
}

template <typename Holder, typename Traits>
QCoro::Task<> FileSelectionBloc<Holder, Traits>::on(typename Traits::SelectByFileIdsEvent event)
{
    // In a case tree loaded() throws while there is no case, so m_caseId is set when it is read
    // below.
    auto waiting = loaded();
    waiting.selectedFilesloading = true;
    this->emit(std::move(waiting));
    m_selection.clear();
    // The choice follows the order in which the repository returns the files, whatever the order
    // of the ids; an id that brings no file back is not chosen.
    if constexpr (Traits::caseTree) {
        const auto files = co_await m_repository->getCaseFilesByIds(*m_caseId, std::move(event.fileIds));
        for (const auto &file : files)
            m_selection.put(file.id, Traits::choose(file));
    } else {
        const auto files = co_await m_repository->getUserFilesByIds(std::move(event.fileIds));
        for (const auto &file : files)
            m_selection.put(file.id, Traits::choose(file));
    }
    this->emit(loaded());
}

} // namespace vesparo
