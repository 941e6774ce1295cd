#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpsertConversationResponse UpsertConversationResponse::fromMap(const QJsonObject &map)
{
    return {json::optRecord<ConversationResponse>(map, u"conversation"_s, &ConversationResponse::fromMap)};
}

JsonMap UpsertConversationResponse::toMap() const { return {{u"conversation"_s, wire::mapOf(conversation)}}; }

QString UpsertConversationResponse::toString() const
{
    return textForm(u"UpsertConversationResponse", {{u"conversation", wire::textOfRecord(conversation)}});
}

} // namespace vesparo
