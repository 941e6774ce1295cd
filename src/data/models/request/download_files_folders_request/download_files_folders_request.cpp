/*
 * Writes the ids of files and folders to download as JSON and as text.
 */
#include "data/models/request/download_files_folders_request/download_files_folders_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap DownloadFilesFoldersRequest::toMap() const
{
    // Both keys are listed even when one of the lists is empty.
    return {{u"file_ids"_s, fileIds}, {u"folder_ids"_s, folderIds}};
}

QString DownloadFilesFoldersRequest::toString() const
{
    return textForm(u"DownloadFilesFoldersRequest",
                    {{u"fileIds", textOf(fileIds)}, {u"folderIds", textOf(folderIds)}});
}

} // namespace vesparo
