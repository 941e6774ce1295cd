#include "data/models/response/get_conversations_response/get_conversations_response.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetConversationsResponse GetConversationsResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<ConversationResponse>(map, u"conversations"_s, &ConversationResponse::fromMap)};
}

JsonMap GetConversationsResponse::toMap() const
{
    return {{u"conversations"_s, wire::mapList(conversations)}};
}

QString GetConversationsResponse::toString() const
{
    return textForm(u"GetConversationsResponse", {{u"conversations", wire::textOfList(conversations)}});
}

} // namespace vesparo
