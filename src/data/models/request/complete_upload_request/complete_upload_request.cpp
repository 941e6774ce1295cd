#include "data/models/request/complete_upload_request/complete_upload_request.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap CompleteUploadRequest::toMap() const
{
    return {{u"filename"_s, filename},
            {u"parts"_s, wire::mapList(parts)},
            {u"path"_s, path}};
}

QString CompleteUploadRequest::toString() const
{
    return textForm(u"CompleteUploadRequest", {{u"filename", textOf(filename)},
                                               {u"parts", wire::textOfList(parts)},
                                               {u"path", textOf(path)}});
}

} // namespace vesparo
