/*
 * Wraps one optional conversation so that an answer without it can be represented, compared and
 * written out.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/conversation_response/conversation_response.h"

#include <QString>

#include <optional>

namespace vesparo {

// The conversation as stored after an upsert.
struct UpsertConversationResponse {
    std::optional<ConversationResponse> conversation;

    template <typename Fields> static void describe(Fields &f)
    {
        // Visitors get the member itself, not its contents. The key is repeated in fromMap() and
        // toMap() and must stay equal there.
        f.field(u"conversation", &UpsertConversationResponse::conversation);
    }

    static UpsertConversationResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertConversationResponse &) const = default;
};

} // namespace vesparo
