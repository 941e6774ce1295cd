/*
 * Writes a report request as JSON and as text, without a way to read one back.
 */
#include "data/models/request/create_report_request/create_report_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap CreateReportRequest::toMap() const
{
    // reportId goes in as an optional and is not replaced by an empty text, which keeps a new
    // report distinct from a rebuild. The file ids keep their order.
    return {{u"report_id"_s, reportId},
            {u"file_ids"_s, fileIds},
            {u"report_name"_s, reportName},
            {u"workflow"_s, workflow},
            {u"instruction"_s, instruction}};
}

QString CreateReportRequest::toString() const
{
    return textForm(u"CreateReportRequest", {{u"reportId", textOf(reportId)},
                                             {u"fileIds", textOf(fileIds)},
                                             {u"reportName", textOf(reportName)},
                                             {u"workflow", textOf(workflow)},
                                             {u"instruction", textOf(instruction)}});
}

} // namespace vesparo
