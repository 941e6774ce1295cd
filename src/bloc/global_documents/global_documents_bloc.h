#pragma once

#include "bloc/document_tree/documents_tree_bloc.h"
#include "bloc/global_documents/global_documents_event.h"
#include "bloc/global_documents/global_documents_state.h"

namespace vesparo {

struct UserDocumentsTraits {
    using Event = global_documents::GlobalDocumentsEvent;
    using State = global_documents::GlobalDocumentsState;
    using LoadEvent = global_documents::LoadDocumentsEvent;
    using LoadedState = global_documents::DocumentsLoadedState;
    using LoadingState = global_documents::DocumentsLoadingState;
    using ErrorState = global_documents::DocumentsErrorState;
    static constexpr bool caseTree = false;
};

extern template class DocumentsTreeBloc<UserDocumentsTraits>;

// The signed-in user's whole tree as the documents page browses it: its root holds the user's own
// folder (id: the user's id) and the cases folder ("0"), which holds one folder per reachable case.
// Every entry carries the user's permission on it; the screens decide by it what they offer.
class GlobalDocumentsBloc final : public DocumentsTreeBloc<UserDocumentsTraits> {
public:
    explicit GlobalDocumentsBloc(std::shared_ptr<DocumentsRepository> repository);
};

} // namespace vesparo
