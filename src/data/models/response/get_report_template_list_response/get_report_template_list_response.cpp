/*
 * Converts a list of templates and its total to and from JSON, with GetReportTemplateResponse
 * reading the elements.
 */
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetReportTemplateListResponse GetReportTemplateListResponse::fromMap(const QJsonObject &map)
{
    // The total is read from its own key and not computed from the list, so the two may disagree.
    return {json::optList<GetReportTemplateResponse>(map, u"list"_s, &GetReportTemplateResponse::fromMap),
            json::optInt(map, u"total"_s)};
}

JsonMap GetReportTemplateListResponse::toMap() const
{
    return {{u"list"_s, JsonValue(list)}, {u"total"_s, total}};
}

QString GetReportTemplateListResponse::toString() const
{
    return textForm(u"GetReportTemplateListResponse", {{u"list", textOf(list)}, {u"total", textOf(total)}});
}

} // namespace vesparo
