/*
 * Holds a case's reports as one optional list with its conversions.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/report_response/report_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// A case's reports.
struct GetReportsResponse {
    // ReportResponse is the same type that GetReportResponse holds singly, so a change to it
    // affects both.
    std::optional<QList<ReportResponse>> reports;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"reports", &GetReportsResponse::reports);
    }

    static GetReportsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReportsResponse &) const = default;
};

} // namespace vesparo
