#include "bloc/global_directory/global_directory_bloc.h"

#include "data/repositories/documents_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace global_directory;

GlobalDirectoryBloc::GlobalDirectoryBloc(std::shared_ptr<DocumentsRepository> repository)
    : Bloc(u"GlobalDirectoryBloc"_s, DirectoryInitial{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> GlobalDirectoryBloc::onEvent(GlobalDirectoryEvent event)
{
    try {
        co_await std::visit([this](auto &e) { return on(std::move(e)); }, event);
    } catch (...) {
        emit(DirectoryErrorState{});
    }
}

bool GlobalDirectoryBloc::selectable(const FileEntity &file) const
{
    return file.status == u"ready" && m_tree.passesFilter(file);
}

bool GlobalDirectoryBloc::allCurrentFilesSelected() const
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

DirectoryLoadedState GlobalDirectoryBloc::loaded() const
{
    DirectoryLoadedState state;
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

DirectoryLoadedState GlobalDirectoryBloc::changedFrom(qsizetype before) const
{
    auto state = loaded();
    state.selectedFilesChanged = m_selection.size() != before;
    return state;
}

QCoro::Task<> GlobalDirectoryBloc::on(LoadDirectoryEvent event)
{
    if (event.clear) {
        // The user's labels stay: they do not depend on where the page starts.
        m_tree.clear();
        m_selection.clear();
        m_searchText.clear();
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
        std::optional<QString> parent;
        if (event.folder)
            parent = event.folder->id();
        auto entries = co_await m_repository->getUserFoldersAndFiles(std::move(parent));
        m_tree.store(key, std::move(entries));
    }
    m_tree.open(event.folder);
    auto state = loaded();
    state.directoryLoaded = true;
    emit(std::move(state));
}

QCoro::Task<> GlobalDirectoryBloc::on(SearchTextEvent event)
{
    m_searchText = event.text.trimmed();
    emit(loaded());
    co_return;
}

QCoro::Task<> GlobalDirectoryBloc::on(SelectFileEvent event)
{
    const auto before = m_selection.size();
    const QString id = event.file.id;
    m_selection.toggle(id, std::move(event.file));
    emit(changedFrom(before));
    co_return;
}

QCoro::Task<> GlobalDirectoryBloc::on(SelectAllCurrentFilesEvent)
{
    const auto before = m_selection.size();
    m_selection.reserve(m_tree.currentEntries().size());
    for (const auto &entry : m_tree.currentEntries()) {
        // A file chosen by mention becomes a plain choice, so the next mention update keeps it.
        if (const auto *file = entry.file(); file && selectable(*file))
            m_selection.put(file->id, FileSelection::fromFileEntity(*file));
    }
    emit(changedFrom(before));
    co_return;
}

QCoro::Task<> GlobalDirectoryBloc::on(UnselectAllCurrentFilesEvent)
{
    const auto before = m_selection.size();
    QSet<QString> current;
    for (const auto &entry : m_tree.currentEntries()) {
        if (entry.isFile())
            current.insert(entry.id());
    }
    m_selection.removeAll(current);
    emit(changedFrom(before));
    co_return;
}

QCoro::Task<> GlobalDirectoryBloc::on(ReplaceSelectedMentionedFilesEvent event)
{
    auto waiting = loaded();
    waiting.selectedFilesloading = true;
    emit(std::move(waiting));
    const auto before = m_selection.size();
    QSet<QString> mentioned;
    for (const auto &chosen : m_selection.values()) {
        if (chosen.selectedByMention)
            mentioned.insert(chosen.id);
    }
    m_selection.removeAll(mentioned);
    for (const auto &file : std::as_const(event.files)) {
        if (!m_selection.contains(file.id))
            m_selection.put(file.id, file);
    }
    emit(changedFrom(before));
    co_return;
}

QCoro::Task<> GlobalDirectoryBloc::on(LoadSelectedFilesByFileIdsEvent event)
{
    auto waiting = loaded();
    waiting.selectedFilesloading = true;
    emit(std::move(waiting));
    m_selection.clear();
    const auto files = co_await m_repository->getUserFilesByIds(std::move(event.fileIds));
    for (const auto &file : files)
        m_selection.put(file.id, FileSelection::fromFileEntity(file));
    emit(loaded());
}

} // namespace vesparo
