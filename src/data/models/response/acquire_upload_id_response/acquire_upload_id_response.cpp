/*
 * Converts the answer that opens an upload to and from JSON and to text.
 */
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

AcquireUploadIdResponse AcquireUploadIdResponse::fromMap(const QJsonObject &map)
{
    // Nothing here rejects an answer without `upload_id` or `upload_path`; they just stay unset,
    // so the caller has to check both before it goes on with the upload.
    return {json::optString(map, u"status"_s), json::optString(map, u"upload_id"_s),
            json::optString(map, u"upload_path"_s)};
}

JsonMap AcquireUploadIdResponse::toMap() const
{
    return {{u"status"_s, status}, {u"upload_id"_s, uploadId}, {u"upload_path"_s, uploadPath}};
}

QString AcquireUploadIdResponse::toString() const
{
    return textForm(
        u"AcquireUploadIdResponse",
        {{u"status", textOf(status)}, {u"uploadId", textOf(uploadId)}, {u"uploadPath", textOf(uploadPath)}});
}

} // namespace vesparo
