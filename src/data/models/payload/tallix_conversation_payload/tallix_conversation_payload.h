/*
 * Holds one research question with the ids of its files and pairs each field with its JSON key.
 * `WebsocketMessage` carries it as the first alternative of its payload variant.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// The payload of a research question.
struct TallixConversationPayload {
    QString userId;
    QString conversationId;
    // A plain list, so "no files" is an empty list and cannot be told from "not given".
    QList<QString> fileIds;
    QString message;
    QString questionId;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"user_id", &TallixConversationPayload::userId);
        f.field(u"conversation_id", &TallixConversationPayload::conversationId);
        f.field(u"file_ids", &TallixConversationPayload::fileIds);
        f.field(u"message", &TallixConversationPayload::message);
        f.field(u"question_id", &TallixConversationPayload::questionId);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const TallixConversationPayload &) const = default;
};

} // namespace vesparo
