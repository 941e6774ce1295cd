/*
 * Writes the request that closes an upload as a map and as text.
 */
#include "data/models/request/complete_upload_request/complete_upload_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap CompleteUploadRequest::toMap() const
{
    // The explicit `JsonValue` makes one JSON value of the list of records.
    return {{u"filename"_s, filename}, {u"parts"_s, JsonValue(parts)}, {u"path"_s, path}};
}

QString CompleteUploadRequest::toString() const
{
    return textForm(u"CompleteUploadRequest",
                    {{u"filename", textOf(filename)}, {u"parts", textOf(parts)}, {u"path", textOf(path)}});
}

} // namespace vesparo
