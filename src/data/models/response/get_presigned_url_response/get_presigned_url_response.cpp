/*
 * Reads and writes a status with a signed address, and renders both as text.
 */
#include "data/models/response/get_presigned_url_response/get_presigned_url_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetPresignedUrlResponse GetPresignedUrlResponse::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"status"_s), json::optString(map, u"presigned_url"_s)};
}

JsonMap GetPresignedUrlResponse::toMap() const
{
    // The address goes out whole here, query included, so toMap and toJson output is unfit for
    // logs.
    return {{u"status"_s, status}, {u"presigned_url"_s, presignedUrl}};
}

QString GetPresignedUrlResponse::toString() const
{
    // Only the address passes through maskedQuery.
    return textForm(u"GetPresignedUrlResponse",
                    {{u"status", textOf(status)}, {u"presignedUrl", maskedQuery(presignedUrl)}});
}

} // namespace vesparo
