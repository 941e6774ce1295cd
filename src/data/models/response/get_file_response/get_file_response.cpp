/*
 * Converts an answer with a single file between JSON and the record, leaving the file itself to
 * FileResponse::fromMap.
 */
#include "data/models/response/get_file_response/get_file_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetFileResponse GetFileResponse::fromMap(const QJsonObject &map)
{
    // No default file is made when the optional is empty.
    return {json::optRecord<FileResponse>(map, u"file"_s, &FileResponse::fromMap)};
}

JsonMap GetFileResponse::toMap() const { return {{u"file"_s, JsonValue(file)}}; }

QString GetFileResponse::toString() const { return textForm(u"GetFileResponse", {{u"file", textOf(file)}}); }

} // namespace vesparo
