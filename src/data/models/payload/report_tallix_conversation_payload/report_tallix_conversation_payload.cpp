/*
 * Writes a report chat question in two forms: a map under the service's JSON keys, which
 * `WebsocketMessage` puts in its frame, and a text form under the member names.
 */
#include "data/models/payload/report_tallix_conversation_payload/report_tallix_conversation_payload.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap ReportTallixConversationPayload::toMap() const
{
    return {{u"user_id"_s, userId},     {u"case_id"_s, caseId},  {u"conversation_id"_s, conversationId},
            {u"report_id"_s, reportId}, {u"message"_s, message}, {u"question_id"_s, questionId}};
}

QString ReportTallixConversationPayload::toString() const
{
    // Labels are the member names, not the JSON keys: what `toMap` writes as `case_id` shows here
    // as `caseId`.
    return textForm(u"ReportTallixConversationPayload", {{u"userId", textOf(userId)},
                                                         {u"caseId", textOf(caseId)},
                                                         {u"conversationId", textOf(conversationId)},
                                                         {u"reportId", textOf(reportId)},
                                                         {u"message", textOf(message)},
                                                         {u"questionId", textOf(questionId)}});
}

} // namespace vesparo
