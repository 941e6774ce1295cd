#pragma once

#include "bloc/document_tree/documents_tree_fields.h"

#include <QString>

#include <exception>
#include <optional>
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

// A handler failed; the loaded state follows it. `refusedWrite` names the write the user asked for in a
// window (new folder, labels) when it was the one that failed, so that only its window keeps its input;
// `writeGone` says that what it was for is gone (the folder to hold it, a file), so there is nothing to
// send again.
struct DocumentsErrorState {
    std::exception_ptr error;
    std::optional<DocumentsEvent> refusedWrite{};
    bool writeGone = false;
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
