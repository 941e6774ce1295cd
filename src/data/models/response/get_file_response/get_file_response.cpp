#include "data/models/response/get_file_response/get_file_response.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetFileResponse GetFileResponse::fromMap(const QJsonObject &map)
{
    return {json::optRecord<FileResponse>(map, u"file"_s, &FileResponse::fromMap)};
}

JsonMap GetFileResponse::toMap() const { return {{u"file"_s, wire::mapOf(file)}}; }

QString GetFileResponse::toString() const
{
    return textForm(u"GetFileResponse", {{u"file", wire::textOfRecord(file)}});
}

} // namespace vesparo
