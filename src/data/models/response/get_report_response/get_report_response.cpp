/*
 * Converts a single nested report to and from JSON, leaving its contents to ReportResponse.
 */
#include "data/models/response/get_report_response/get_report_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetReportResponse GetReportResponse::fromMap(const QJsonObject &map)
{
    return {json::optRecord<ReportResponse>(map, u"report"_s, &ReportResponse::fromMap)};
}

// The optional report is wrapped in a JsonValue explicitly before it is stored under its key.
JsonMap GetReportResponse::toMap() const { return {{u"report"_s, JsonValue(report)}}; }

QString GetReportResponse::toString() const
{
    return textForm(u"GetReportResponse", {{u"report", textOf(report)}});
}

} // namespace vesparo
