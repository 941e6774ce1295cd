/*
 * Gives the qualified text of a file list's sort key and of its label direction. The overloads are
 * told apart by enum type alone, and scoped enums don't convert into each other.
 */
#include "domain/enums/file_list_sorting_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(FileListSortingType type)
{
    switch (type) {
    case FileListSortingType::date:
        return u"FileListSortingType.date"_s;
    case FileListSortingType::name:
        return u"FileListSortingType.name"_s;
    case FileListSortingType::label:
        break;
    }
    return u"FileListSortingType.label"_s;
}

QString toString(LabelSortingType type)
{
    return type == LabelSortingType::asc ? u"LabelSortingType.asc"_s : u"LabelSortingType.dsc"_s;
}

} // namespace vesparo
