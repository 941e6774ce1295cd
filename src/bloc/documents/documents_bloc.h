#pragma once

#include "bloc/document_tree/documents_tree_bloc.h"
#include "bloc/documents/documents_event.h"
#include "bloc/documents/documents_state.h"

namespace vesparo {

struct CaseDocumentsTraits {
    using Event = documents::DocumentsEvent;
    using State = documents::DocumentsState;
    using LoadEvent = documents::LoadDocumentsEvent;
    using LoadedState = documents::DocumentsLoadedState;
    using LoadingState = documents::DocumentsLoadingState;
    using ErrorState = documents::DocumentsErrorState;
    static constexpr bool caseTree = true;
};

extern template class DocumentsTreeBloc<CaseDocumentsTraits>;

// One case's folder tree as its documents tab browses it: cached listings, the open folder and file,
// the label filter, the sort and the multi-select selection. The case shell makes one and keeps it
// across case switches; a load that names another case starts that case afresh (no selection, the
// root, no open file).
class DocumentsBloc final : public DocumentsTreeBloc<CaseDocumentsTraits> {
public:
    explicit DocumentsBloc(std::shared_ptr<DocumentsRepository> repository);
};

} // namespace vesparo
