#pragma once

#include <QString>

namespace vesparo {

// The items of a file list's "More" menu.
enum class FileOperationType { selectMultiple, editLabels, deleteSelected, downloadSelected };

// "FileOperationType.selectMultiple"
QString toString(FileOperationType type);

} // namespace vesparo
