/*
 * Instantiates the shared tree code for the user-documents traits once, matching the header's
 * extern declaration, and passes on a name and the repository.
 */
#include "bloc/global_documents/global_documents_bloc.h"

#include "bloc/document_tree/documents_tree_bloc_impl.h"

using namespace Qt::StringLiterals;

namespace vesparo {

template class DocumentsTreeBloc<UserDocumentsTraits>;

GlobalDocumentsBloc::GlobalDocumentsBloc(std::shared_ptr<DocumentsRepository> repository)
    : DocumentsTreeBloc(u"GlobalDocumentsBloc"_s, std::move(repository))
{}

} // namespace vesparo
