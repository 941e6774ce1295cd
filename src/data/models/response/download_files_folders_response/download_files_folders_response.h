#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// The answer to a batch download; the token opens the archive, so it never shows in logs.
struct DownloadFilesFoldersResponse {
    std::optional<QString> status;
    std::optional<QString> downloadToken;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &DownloadFilesFoldersResponse::status);
        f.secret(u"download_token", &DownloadFilesFoldersResponse::downloadToken);
    }

    static DownloadFilesFoldersResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const DownloadFilesFoldersResponse &) const = default;
};

} // namespace vesparo
