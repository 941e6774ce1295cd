/*
 * Writes the template request as JSON and as text, passing both members on unchanged.
 */
#include "data/models/request/create_report_template_request/create_report_template_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap CreateReportTemplateRequest::toMap() const
{
    return {{u"report_type"_s, reportType}, {u"request"_s, request}};
}

QString CreateReportTemplateRequest::toString() const
{
    // The instruction text appears here too, through textOf like the report type.
    return textForm(u"CreateReportTemplateRequest",
                    {{u"reportType", textOf(reportType)}, {u"request", textOf(request)}});
}

} // namespace vesparo
