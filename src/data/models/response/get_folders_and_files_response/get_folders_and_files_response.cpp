/*
 * Converts a folder listing, made of a status, files and folders, between JSON, the record and a
 * readable text.
 */
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetFoldersAndFilesResponse GetFoldersAndFilesResponse::fromMap(const QJsonObject &map)
{
    // The status is only stored: a "failed" one neither throws nor skips the lists here, so
    // callers must check it themselves.
    return {json::optString(map, u"status"_s),
            json::optList<FileResponse>(map, u"files"_s, &FileResponse::fromMap),
            json::optList<FolderResponse>(map, u"folders"_s, &FolderResponse::fromMap)};
}

JsonMap GetFoldersAndFilesResponse::toMap() const
{
    return {{u"status"_s, status}, {u"files"_s, JsonValue(files)}, {u"folders"_s, JsonValue(folders)}};
}

QString GetFoldersAndFilesResponse::toString() const
{
    return textForm(u"GetFoldersAndFilesResponse",
                    {{u"status", textOf(status)}, {u"files", textOf(files)}, {u"folders", textOf(folders)}});
}

} // namespace vesparo
