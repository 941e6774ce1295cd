#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// A new multipart upload: its id and the storage path every later step sends back.
struct AcquireUploadIdResponse {
    std::optional<QString> status;
    std::optional<QString> uploadId;
    std::optional<QString> uploadPath;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &AcquireUploadIdResponse::status);
        f.field(u"upload_id", &AcquireUploadIdResponse::uploadId);
        f.field(u"upload_path", &AcquireUploadIdResponse::uploadPath);
    }

    static AcquireUploadIdResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AcquireUploadIdResponse &) const = default;
};

} // namespace vesparo
