/*
 * Gives a menu item of the file list its qualified text.
 */
#include "domain/enums/file_operation_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(FileOperationType type)
{
    // Without a default case, compilers can warn about a new item not handled here; it would
    // otherwise read as downloadSelected.
    switch (type) {
    case FileOperationType::selectMultiple:
        return u"FileOperationType.selectMultiple"_s;
    case FileOperationType::editLabels:
        return u"FileOperationType.editLabels"_s;
    case FileOperationType::deleteSelected:
        return u"FileOperationType.deleteSelected"_s;
    case FileOperationType::downloadSelected:
        break;
    }
    return u"FileOperationType.downloadSelected"_s;
}

} // namespace vesparo
