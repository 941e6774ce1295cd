/*
 * Turns a JSON object into status and token, and turns them back into a map or a text with the
 * token masked.
 */
#include "data/models/response/download_files_folders_response/download_files_folders_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

DownloadFilesFoldersResponse DownloadFilesFoldersResponse::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"status"_s), json::optString(map, u"download_token"_s)};
}

// Carries the token unmasked, so log toString and not this map.
JsonMap DownloadFilesFoldersResponse::toMap() const
{
    return {{u"status"_s, status}, {u"download_token"_s, downloadToken}};
}

QString DownloadFilesFoldersResponse::toString() const
{
    return textForm(u"DownloadFilesFoldersResponse",
                    {{u"status", textOf(status)}, {u"downloadToken", masked(downloadToken)}});
}

} // namespace vesparo
