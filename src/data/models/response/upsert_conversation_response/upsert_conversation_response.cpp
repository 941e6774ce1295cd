/*
 * Unwraps the conversation from its one-key answer and wraps it again for JSON or text.
 */
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpsertConversationResponse UpsertConversationResponse::fromMap(const QJsonObject &map)
{
    // The nested record does its own parsing through the function passed here; this level knows
    // only the key.
    return {json::optRecord<ConversationResponse>(map, u"conversation"_s, &ConversationResponse::fromMap)};
}

JsonMap UpsertConversationResponse::toMap() const { return {{u"conversation"_s, JsonValue(conversation)}}; }

QString UpsertConversationResponse::toString() const
{
    return textForm(u"UpsertConversationResponse", {{u"conversation", textOf(conversation)}});
}

} // namespace vesparo
