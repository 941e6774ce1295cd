#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// The state of one export; "ready" means the file can be fetched.
struct GetReportStatusResponse {
    std::optional<QString> status;
    std::optional<QString> reportId;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &GetReportStatusResponse::status);
        f.field(u"report_id", &GetReportStatusResponse::reportId);
    }

    static GetReportStatusResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReportStatusResponse &) const = default;
};

} // namespace vesparo
