/*
 * Holds the six strings of one question about a report and pairs each with its JSON key.
 * `WebsocketMessage` carries it as one of its two payload alternatives.
 */
#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// The payload of a report chat question.
struct ReportTallixConversationPayload {
    QString userId;
    QString caseId;
    QString conversationId;
    QString reportId;
    QString message;
    QString questionId;

    // Hands `f` member pointers, so no instance is needed. Keys and order match `toMap`; a field
    // added to one needs adding to the other.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"user_id", &ReportTallixConversationPayload::userId);
        f.field(u"case_id", &ReportTallixConversationPayload::caseId);
        f.field(u"conversation_id", &ReportTallixConversationPayload::conversationId);
        f.field(u"report_id", &ReportTallixConversationPayload::reportId);
        f.field(u"message", &ReportTallixConversationPayload::message);
        f.field(u"question_id", &ReportTallixConversationPayload::questionId);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportTallixConversationPayload &) const = default;
};

} // namespace vesparo
