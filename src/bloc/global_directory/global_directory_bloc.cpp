/*
 * Adds the search text and the files mentioned in the chat input to the shared file selection,
 * which is instantiated here. The mention handler emits a waiting state first, then the changed
 * selection.
 */
#include "bloc/global_directory/global_directory_bloc.h"

#include "bloc/document_tree/file_selection_bloc_impl.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace global_directory;

template class FileSelectionBloc<GlobalDirectoryBloc, ResearchFileSelectionTraits>;

GlobalDirectoryBloc::GlobalDirectoryBloc(std::shared_ptr<DocumentsRepository> repository)
    : FileSelectionBloc(u"GlobalDirectoryBloc"_s, std::move(repository), kRootKey)
{}

QCoro::Task<> GlobalDirectoryBloc::on(SearchTextEvent event)
{
    m_searchText = event.text.trimmed();
    emit(loaded());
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
    // Old mentions go before the new files come in: with A chosen plainly and B by mention, files
    // A and C leave A as the plain choice, drop B and add C.
    m_selection.removeAll(mentioned);
    for (const auto &file : std::as_const(event.files)) {
        if (!m_selection.contains(file.id))
            m_selection.put(file.id, file);
    }
    emit(changedFrom(before));
    co_return;
}

} // namespace vesparo
