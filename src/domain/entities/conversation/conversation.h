#pragma once

#include "core/json.h"
#include "data/models/response/conversation_response/conversation_response.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vesparo {

// A research conversation or a report's conversation.
struct Conversation {
    QString conversationId;
    QString conversationName; // the research engine renames it locally
    QList<QString> fileIds;
    QString reportId; // empty for research conversations
    QDateTime dateUpdated;

    // A missing date reads as the epoch; a malformed one throws.
    static Conversation fromResponse(const ConversationResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const Conversation &) const = default;
};

} // namespace vesparo
