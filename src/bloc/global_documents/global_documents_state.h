#pragma once

#include "bloc/documents/documents_state.h"

namespace vesparo::global_documents {

using documents::DocumentsErrorState;
using documents::DocumentsInitial;
using documents::DocumentsLoadingState;

// The user's tree as the documents page shows it; no case.
struct DocumentsLoadedState : DocumentsTreeFields {
    bool operator==(const DocumentsLoadedState &) const = default;
};

using GlobalDocumentsState =
    std::variant<DocumentsInitial, DocumentsLoadingState, DocumentsErrorState, DocumentsLoadedState>;

} // namespace vesparo::global_documents
