/*
 * Keeps the active sort key of a file list together with one direction per key. A choice either
 * switches the key or flips the direction of the current one, never both.
 */
#include "domain/entities/documents/file_list_sorting.h"

#include "core/text_form.h"

namespace vesparo {

namespace {
template <typename Direction> Direction flipped(Direction d)
{
    return d == Direction::asc ? Direction::dsc : Direction::asc;
}
} // namespace

// From the default, choosing date gives date descending; choosing name then gives name ascending
// and leaves date alone; choosing date again brings back date descending, and once more makes it
// ascending.
void FileListSorting::select(FileListSortingType type)
{
    if (type != fileListSortingType) {
        fileListSortingType = type;
        return;
    }
    switch (type) {
    case FileListSortingType::date:
        dateSortingType = flipped(dateSortingType);
        break;
    case FileListSortingType::name:
        nameSortingType = flipped(nameSortingType);
        break;
    case FileListSortingType::label:
        labelSortingType = flipped(labelSortingType);
        break;
    }
}

bool FileListSorting::ascending() const
{
    switch (fileListSortingType) {
    case FileListSortingType::date:
        return dateSortingType == DateSortingType::asc;
    case FileListSortingType::name:
        return nameSortingType == TextSortingType::asc;
    case FileListSortingType::label:
        break;
    }
    return labelSortingType == LabelSortingType::asc;
}

QString FileListSorting::toString() const
{
    // The namespace is needed because this member's name hides the free toString functions for the
    // enums.
    return textForm(u"FileListSorting", {{u"fileListSortingType", vesparo::toString(fileListSortingType)},
                                         {u"nameSortingType", vesparo::toString(nameSortingType)},
                                         {u"dateSortingType", vesparo::toString(dateSortingType)},
                                         {u"labelSortingType", vesparo::toString(labelSortingType)}});
}

} // namespace vesparo
