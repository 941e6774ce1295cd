/*
 * Converts an export's state and report id between JSON and typed members, and renders them as
 * text.
 */
#include "data/models/response/get_report_status_response/get_report_status_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetReportStatusResponse GetReportStatusResponse::fromMap(const QJsonObject &map)
{
    // Both values are texts placed by position: status first, then reportId, as in the struct.
    return {json::optString(map, u"status"_s), json::optString(map, u"report_id"_s)};
}

JsonMap GetReportStatusResponse::toMap() const { return {{u"status"_s, status}, {u"report_id"_s, reportId}}; }

QString GetReportStatusResponse::toString() const
{
    return textForm(u"GetReportStatusResponse",
                    {{u"status", textOf(status)}, {u"reportId", textOf(reportId)}});
}

} // namespace vesparo
