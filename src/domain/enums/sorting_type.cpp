/*
 * Gives the qualified text of the case list's sort key and of the two directions. Text and date
 * directions are separate types, so neither can be passed for the other by mistake.
 */
#include "domain/enums/sorting_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(CaseListSortingType type)
{
    return type == CaseListSortingType::date ? u"CaseListSortingType.date"_s : u"CaseListSortingType.name"_s;
}

QString toString(TextSortingType type)
{
    return type == TextSortingType::asc ? u"TextSortingType.asc"_s : u"TextSortingType.dsc"_s;
}

QString toString(DateSortingType type)
{
    return type == DateSortingType::asc ? u"DateSortingType.asc"_s : u"DateSortingType.dsc"_s;
}

} // namespace vesparo
