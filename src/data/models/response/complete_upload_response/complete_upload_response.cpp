/*
 * Converts the answer to a finished upload to and from JSON and to text.
 */
#include "data/models/response/complete_upload_response/complete_upload_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CompleteUploadResponse CompleteUploadResponse::fromMap(const QJsonObject &map)
{
    // FileResponse::fromMap parses the entries. Without a `files` list the member stays unset,
    // which is not the same as an empty list.
    return {json::optString(map, u"status"_s),
            json::optList<FileResponse>(map, u"files"_s, &FileResponse::fromMap)};
}

JsonMap CompleteUploadResponse::toMap() const
{
    return {{u"status"_s, status}, {u"files"_s, JsonValue(files)}};
}

QString CompleteUploadResponse::toString() const
{
    return textForm(u"CompleteUploadResponse", {{u"status", textOf(status)}, {u"files", textOf(files)}});
}

} // namespace vesparo
