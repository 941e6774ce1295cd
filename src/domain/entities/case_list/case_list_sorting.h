#pragma once

#include "domain/enums/sorting_type.h"

#include <QString>

namespace vesparo {

// The case list's sort key with one remembered direction per key: switching back to a key restores the
// direction it had.
struct CaseListSorting {
    CaseListSortingType caseListSortingType = CaseListSortingType::date;
    TextSortingType textSortingType = TextSortingType::asc;
    DateSortingType dateSortingType = DateSortingType::dsc;

    // By date, newest first; names A to Z once chosen.
    static CaseListSorting defaultSorting() { return {}; }

    // Choosing the active key flips its direction; choosing the other key makes it active as it was.
    void select(CaseListSortingType type);

    QString toString() const;
    bool operator==(const CaseListSorting &) const = default;
};

size_t qHash(const CaseListSorting &sorting, size_t seed = 0);

} // namespace vesparo
