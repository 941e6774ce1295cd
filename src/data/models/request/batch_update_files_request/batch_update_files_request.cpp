#include "data/models/request/batch_update_files_request/batch_update_files_request.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap BatchUpdateFilesRequest::toMap() const { return {{u"files"_s, wire::mapList(files)}}; }

QString BatchUpdateFilesRequest::toString() const
{
    return textForm(u"BatchUpdateFilesRequest", {{u"files", wire::textOfList(files)}});
}

} // namespace vesparo
