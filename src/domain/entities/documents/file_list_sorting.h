#pragma once

#include "domain/enums/file_list_sorting_type.h"
#include "domain/enums/sorting_type.h"

#include <QString>

namespace vesparo {

// The sort of one file list: the active key, and a direction remembered per key, so that switching back
// to a key restores the direction it had. Folders always come before files (see `DocumentOrder`).
struct FileListSorting {
    FileListSortingType fileListSortingType = FileListSortingType::date;
    TextSortingType nameSortingType = TextSortingType::asc;
    DateSortingType dateSortingType = DateSortingType::asc;
    LabelSortingType labelSortingType = LabelSortingType::asc;

    // By date, oldest first; every other key ascending once chosen.
    static FileListSorting defaultSorting() { return {}; }

    // Choosing the active key flips its direction; choosing another makes it active as it was.
    void select(FileListSortingType type);
    // Whether the active key runs ascending.
    bool ascending() const;

    QString toString() const;
    bool operator==(const FileListSorting &) const = default;
};

} // namespace vesparo
