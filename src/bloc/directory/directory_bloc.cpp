#include "bloc/directory/directory_bloc.h"

#include "data/repositories/documents_repository.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace directory;

DirectoryBloc::DirectoryBloc(std::shared_ptr<DocumentsRepository> repository)
    : Bloc(u"DirectoryBloc"_s, DirectoryInitial{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> DirectoryBloc::onEvent(DirectoryEvent event)
{
    try {
        co_await std::visit([this](auto &e) { return on(std::move(e)); }, event);
    } catch (...) {
        emit(DirectoryErrorState{std::current_exception()});
    }
}

bool DirectoryBloc::selectable(const FileEntity &file) const
{
    const bool pickable = file.status == u"ready" || file.status == u"queue" || file.status == u"protected";
    return pickable && m_tree.passesFilter(file);
}

bool DirectoryBloc::allCurrentFilesSelected() const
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

DirectoryLoadedState DirectoryBloc::loaded() const
{
    if (!m_caseId)
        throw std::logic_error("The file selection has no case yet");
    DirectoryLoadedState state;
    state.caseId = *m_caseId;
    state.documents = m_tree.visibleEntries();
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

QCoro::Task<> DirectoryBloc::on(LoadDirectoryEvent event)
{
    if (!m_caseId && !event.caseId)
        co_return;
    if (event.caseId && event.caseId != m_caseId) {
        // Files of the last case must not go into a report of this one.
        if (m_caseId) {
            m_selection.clear();
            m_tree.resetCurrentFolder();
        }
        m_caseId = event.caseId;
        m_tree.setRootKey(*m_caseId);
    }
    if (event.fullLoading) {
        emit(DirectoryLoadingState{});
    } else {
        auto state = loaded();
        state.loading = true;
        emit(std::move(state));
    }
    if (m_tree.labelsUnderUser().isEmpty()) {
        const auto labels = co_await m_repository->getLabelsUnderUser();
        m_tree.setLabelsUnderUser(labels);
    }
    const QString key = m_tree.keyOf(event.folder);
    if (!event.useCache) {
        auto entries = co_await m_repository->getCaseFoldersAndFiles(key);
        m_tree.store(key, std::move(entries));
    }
    m_tree.open(event.folder);
    emit(loaded());
}

QCoro::Task<> DirectoryBloc::on(SelectByFileIdsEvent event)
{
    auto state = loaded();
    state.selectedFilesloading = true;
    emit(std::move(state));
    m_selection.clear();
    const auto files = co_await m_repository->getCaseFilesByIds(*m_caseId, std::move(event.fileIds));
    for (const auto &file : files)
        m_selection.put(file.id, file);
    emit(loaded());
}

QCoro::Task<> DirectoryBloc::on(SelectFileEvent event)
{
    const QString id = event.file.id;
    m_selection.toggle(id, std::move(event.file));
    emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(SelectAllCurrentFilesEvent)
{
    m_selection.reserve(m_tree.currentEntries().size());
    for (const auto &entry : m_tree.currentEntries()) {
        if (const auto *file = entry.file(); file && selectable(*file))
            m_selection.put(file->id, *file);
    }
    emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(UnselectAllCurrentFilesEvent)
{
    QSet<QString> current;
    for (const auto &entry : m_tree.currentEntries()) {
        if (entry.isFile())
            current.insert(entry.id());
    }
    m_selection.removeAll(current);
    emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(ClearAllSelectedFilesEvent)
{
    m_selection.clear();
    emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(SelectFilterLabelEvent event)
{
    if (m_tree.toggleFilterLabel(event.label))
        emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(SelectAllLabelsEvent)
{
    if (m_tree.toggleAllLabels())
        emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(SelectNonLabeledEvent)
{
    if (m_tree.toggleNonLabeled())
        emit(loaded());
    co_return;
}

QCoro::Task<> DirectoryBloc::on(SelectSortingEvent event)
{
    m_tree.selectSorting(event.fileListSortingType);
    emit(loaded());
    co_return;
}

} // namespace vesparo
