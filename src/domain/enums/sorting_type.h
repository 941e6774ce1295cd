#pragma once

#include <QString>

namespace vesparo {

// The key of the case list's sort.
enum class CaseListSortingType { date, name };
// Directions of a name sort and of a date sort; the file lists use them too.
enum class TextSortingType { asc, dsc };
enum class DateSortingType { asc, dsc };

QString toString(CaseListSortingType type);
QString toString(TextSortingType type);
QString toString(DateSortingType type);

} // namespace vesparo
