#pragma once

#include <QString>

namespace vesparo {

// The active key of a file list's sort.
enum class FileListSortingType { date, name, label };
// Direction of a file list's label sort.
enum class LabelSortingType { asc, dsc };

// "FileListSortingType.date"
QString toString(FileListSortingType type);
QString toString(LabelSortingType type);

} // namespace vesparo
