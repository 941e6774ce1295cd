#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetFilesByIdsResponse GetFilesByIdsResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<FileResponse>(map, u"files"_s, &FileResponse::fromMap)};
}

JsonMap GetFilesByIdsResponse::toMap() const { return {{u"files"_s, wire::mapList(files)}}; }

QString GetFilesByIdsResponse::toString() const
{
    return textForm(u"GetFilesByIdsResponse", {{u"files", wire::textOfList(files)}});
}

} // namespace vesparo
