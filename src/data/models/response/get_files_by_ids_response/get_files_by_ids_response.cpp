/*
 * Converts a list of files between JSON and the record, leaving each element to FileResponse.
 */
#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetFilesByIdsResponse GetFilesByIdsResponse::fromMap(const QJsonObject &map)
{
    // The files are not matched here against the ids that were asked for.
    return {json::optList<FileResponse>(map, u"files"_s, &FileResponse::fromMap)};
}

JsonMap GetFilesByIdsResponse::toMap() const { return {{u"files"_s, JsonValue(files)}}; }

QString GetFilesByIdsResponse::toString() const
{
    return textForm(u"GetFilesByIdsResponse", {{u"files", textOf(files)}});
}

} // namespace vesparo
