/*
 * Writes the ids of files and folders to delete as JSON and as text.
 */
#include "data/models/request/delete_files_folders_request/delete_files_folders_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap DeleteFilesFoldersRequest::toMap() const
{
    // "files_ids" has an extra "s" that "folder_ids" lacks; the download request uses "file_ids"
    // instead.
    return {{u"files_ids"_s, fileIds}, {u"folder_ids"_s, folderIds}};
}

QString DeleteFilesFoldersRequest::toString() const
{
    return textForm(u"DeleteFilesFoldersRequest",
                    {{u"fileIds", textOf(fileIds)}, {u"folderIds", textOf(folderIds)}});
}

} // namespace vesparo
