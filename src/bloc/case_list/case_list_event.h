#pragma once

#include "domain/enums/case_source.h"
#include "domain/enums/sorting_type.h"

#include <QList>
#include <QString>

#include <variant>

// Other state holders have events of the same names (a search text, sorting): these live apart.
namespace vesparo::case_list {

// `force` skips the rule that drops a reload within 3 s of the last one.
struct LoadCaseListEvent {
    bool keepSelection = false;
    bool force = false;
    bool operator==(const LoadCaseListEvent &) const = default;
};

// The names come trimmed from the create-case window.
struct CreateCaseEvent {
    QString firstName;
    QString lastName;
    QString organizationId;
    bool operator==(const CreateCaseEvent &) const = default;
};

struct DeleteCaseEvent {
    QString caseId;
    bool operator==(const DeleteCaseEvent &) const = default;
};

// Leaves a case shared with the user by removing the user's own grant on it.
struct DisconnectCaseEvent {
    QString caseId;
    QString permissionId;
    bool operator==(const DisconnectCaseEvent &) const = default;
};

// Sent by the router on every case page; the id need not be listed.
struct SelectCaseEvent {
    QString caseId;
    bool operator==(const SelectCaseEvent &) const = default;
};

// The search field's whole text, as typed.
struct SearchTextEvent {
    QString text;
    bool operator==(const SearchTextEvent &) const = default;
};

struct ChangeSelectedCaseSourcesEvent {
    QList<CaseSource> selectedSources;
    bool operator==(const ChangeSelectedCaseSourcesEvent &) const = default;
};

// Choosing the active key again flips its direction.
struct ChangeSortingTypeEvent {
    CaseListSortingType sortingType = CaseListSortingType::date;
    bool operator==(const ChangeSortingTypeEvent &) const = default;
};

// At sign-out: forgets the cases, the selection, the search, sorting and filter.
struct ClearCaseListEvent {
    bool operator==(const ClearCaseListEvent &) const = default;
};

using CaseListEvent =
    std::variant<LoadCaseListEvent, CreateCaseEvent, DeleteCaseEvent, DisconnectCaseEvent, SelectCaseEvent,
                 SearchTextEvent, ChangeSelectedCaseSourcesEvent, ChangeSortingTypeEvent, ClearCaseListEvent>;

} // namespace vesparo::case_list
