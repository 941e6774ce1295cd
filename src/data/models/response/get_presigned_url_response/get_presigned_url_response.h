#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// One part's signed storage address; the query signs it, so logs hide it.
struct GetPresignedUrlResponse {
    std::optional<QString> status;
    std::optional<QString> presignedUrl;

    static GetPresignedUrlResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetPresignedUrlResponse &) const = default;
};

} // namespace vesparo
