/*
 * Holds one nested report as an optional member with its conversions.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/report_response/report_response.h"

#include <QString>

#include <optional>

namespace vesparo {

// One report.
struct GetReportResponse {
    // The whole record may be absent, so check it before reaching into its own members.
    std::optional<ReportResponse> report;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"report", &GetReportResponse::report);
    }

    static GetReportResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    // Nested content is serialized through toMap as well.
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReportResponse &) const = default;
};

} // namespace vesparo
