#pragma once

#include "bloc/document_tree/documents_tree_fields.h"

#include <QString>

#include <exception>
#include <variant>

namespace vesparo::documents {

// Before the first load of a case.
struct DocumentsInitial {
    bool operator==(const DocumentsInitial &) const = default;
};

// The whole screen waits for a load.
struct DocumentsLoadingState {
    bool operator==(const DocumentsLoadingState &) const = default;
};

// A handler failed; the loaded state follows it.
struct DocumentsErrorState {
    std::exception_ptr error;
    bool operator==(const DocumentsErrorState &) const = default;
};

// The case's tree as the documents tab shows it.
struct DocumentsLoadedState : DocumentsTreeFields {
    // Which case the state belongs to.
    QString caseId;
    bool operator==(const DocumentsLoadedState &) const = default;
};

using DocumentsState =
    std::variant<DocumentsInitial, DocumentsLoadingState, DocumentsErrorState, DocumentsLoadedState>;

} // namespace vesparo::documents
