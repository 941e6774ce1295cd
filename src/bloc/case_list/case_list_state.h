#pragma once

#include "bloc/case_list/case_rows.h"
#include "domain/entities/case_list/case_list_element_entity.h"
#include "domain/entities/case_list/case_list_sorting.h"
#include "domain/enums/case_source.h"
#include "domain/enums/feature_type.h"

#include <QList>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::case_list {

// Before the first event: nothing loaded, nothing selected.
struct CaseListInitial {
    bool operator==(const CaseListInitial &) const = default;
};

// Loading and failures are fields, not states. Each success flag is true in exactly one delivered state.
struct CaseListLoadedState {
    // The visible list: searched, or filtered by source and sorted; positions into the loaded cases.
    CaseRows cases;
    std::optional<QString> selectedCaseId;
    // Looked up in every loaded case, so a case hidden by the search or filter stays selected.
    std::optional<CaseListElementEntity> selectedCase;
    CaseListSorting sorting;
    QList<CaseSource> selectedSources;
    bool loading = false;
    bool createCaseSuccess = false;
    bool deleteCaseSuccess = false;
    bool disconnectCaseSuccess = false;
    std::exception_ptr error;
    // With `error`, when the failure was a create's: whether the case was made before it (then it exists
    // without all it should have), or nothing of it was, and what was asked for can be sent again.
    std::optional<bool> failedCreateMadeCase;

    CaseListLoadedState withError(std::exception_ptr failure) const
    {
        auto copy = *this;
        copy.error = std::move(failure);
        return copy;
    }

    bool operator==(const CaseListLoadedState &) const = default;
};

using CaseListState = std::variant<CaseListInitial, CaseListLoadedState>;

// The user's access to a feature of the selected case: the one grant its row carries decides; with
// nothing loaded or nothing selected there is none.
AccessType selectedCaseAccess(const CaseListState &state, FeatureType feature);

} // namespace vesparo::case_list
