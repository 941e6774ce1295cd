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

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportTallixConversationPayload &) const = default;
};

} // namespace vesparo
