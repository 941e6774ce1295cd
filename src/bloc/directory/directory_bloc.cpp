/*
 * Handles the events that clear the chosen files or change the label filter and the sort. Each
 * handler changes the inherited selection or tree first and then emits what loaded() returns; the
 * label toggles emit nothing when the tree reports no change.
 */
#include "bloc/directory/directory_bloc.h"

#include "bloc/document_tree/file_selection_bloc_impl.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace directory;

// Pairs with the header's extern template declaration, which keeps other units from instantiating
// the base implicitly.
template class FileSelectionBloc<DirectoryBloc, ReportFileSelectionTraits>;

DirectoryBloc::DirectoryBloc(std::shared_ptr<DocumentsRepository> repository)
    : FileSelectionBloc(u"DirectoryBloc"_s, std::move(repository))
{}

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
