/*
 * Converts a list of reports to and from JSON, with ReportResponse::fromMap reading the elements.
 */
#include "data/models/response/get_reports_response/get_reports_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetReportsResponse GetReportsResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<ReportResponse>(map, u"reports"_s, &ReportResponse::fromMap)};
}

// The key must stay the same as in fromMap for written output to be readable again.
JsonMap GetReportsResponse::toMap() const { return {{u"reports"_s, JsonValue(reports)}}; }

QString GetReportsResponse::toString() const
{
    return textForm(u"GetReportsResponse", {{u"reports", textOf(reports)}});
}

} // namespace vesparo
