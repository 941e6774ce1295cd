#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetConversationMessagesResponse GetConversationMessagesResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<TallixResponsePayload>(map, u"messages"_s, &TallixResponsePayload::fromMap)};
}

JsonMap GetConversationMessagesResponse::toMap() const { return {{u"messages"_s, wire::mapList(messages)}}; }

QString GetConversationMessagesResponse::toString() const
{
    return textForm(u"GetConversationMessagesResponse", {{u"messages", wire::textOfList(messages)}});
}

} // namespace vesparo
