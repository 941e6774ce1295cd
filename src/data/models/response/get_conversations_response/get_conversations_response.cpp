/*
 * Converts a list of conversations between JSON and the record, leaving each element to
 * ConversationResponse.
 */
#include "data/models/response/get_conversations_response/get_conversations_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetConversationsResponse GetConversationsResponse::fromMap(const QJsonObject &map)
{
    // The optional list is kept as it is, so no default replaces a missing list.
    return {json::optList<ConversationResponse>(map, u"conversations"_s, &ConversationResponse::fromMap)};
}

JsonMap GetConversationsResponse::toMap() const { return {{u"conversations"_s, JsonValue(conversations)}}; }

QString GetConversationsResponse::toString() const
{
    return textForm(u"GetConversationsResponse", {{u"conversations", textOf(conversations)}});
}

} // namespace vesparo
