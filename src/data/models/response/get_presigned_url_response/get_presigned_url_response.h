#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// One part's signed storage address; the query signs it, so logs hide it.
struct GetPresignedUrlResponse {
    std::optional<QString> status;
    std::optional<QString> presignedUrl;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &GetPresignedUrlResponse::status);
        f.link(u"presigned_url", &GetPresignedUrlResponse::presignedUrl);
    }

    static GetPresignedUrlResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetPresignedUrlResponse &) const = default;
};

} // namespace vesparo
