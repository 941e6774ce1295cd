/*
 * Instantiates the shared documents tree for a case; the header's extern template makes the files
 * including it use this copy.
 */
#include "bloc/documents/documents_bloc.h"

#include "bloc/document_tree/documents_tree_bloc_impl.h"

using namespace Qt::StringLiterals;

namespace vesparo {

template class DocumentsTreeBloc<CaseDocumentsTraits>;

DocumentsBloc::DocumentsBloc(std::shared_ptr<DocumentsRepository> repository)
    : DocumentsTreeBloc(u"DocumentsBloc"_s, std::move(repository))
{}

} // namespace vesparo
