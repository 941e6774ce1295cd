/*
 * Converts a list of conversation messages between JSON and the record, leaving each element to
 * TallixResponsePayload.
 */
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetConversationMessagesResponse GetConversationMessagesResponse::fromMap(const QJsonObject &map)
{
    // Nothing is sorted here, so the order of the messages rests on the order in the answer.
    return {json::optList<TallixResponsePayload>(map, u"messages"_s, &TallixResponsePayload::fromMap)};
}

JsonMap GetConversationMessagesResponse::toMap() const { return {{u"messages"_s, JsonValue(messages)}}; }

QString GetConversationMessagesResponse::toString() const
{
    return textForm(u"GetConversationMessagesResponse", {{u"messages", textOf(messages)}});
}

} // namespace vesparo
