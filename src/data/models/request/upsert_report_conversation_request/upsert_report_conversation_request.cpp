/*
 * Writes and prints the upsert of a report chat's conversation; `id`, `name` and `report_id` go
 * into the map whether or not they were filled in.
 */
#include "data/models/request/upsert_report_conversation_request/upsert_report_conversation_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap UpsertReportConversationRequest::toMap() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"report_id"_s, reportId}};
}

QString UpsertReportConversationRequest::toString() const
{
    return textForm(u"UpsertReportConversationRequest",
                    {{u"id", textOf(id)}, {u"name", textOf(name)}, {u"reportId", textOf(reportId)}});
}

} // namespace vesparo
