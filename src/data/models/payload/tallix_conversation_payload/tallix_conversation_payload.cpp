/*
 * Writes a research question in two forms: a map under the service's JSON keys, which
 * `WebsocketMessage` puts in its frame, and a text form under the member names.
 */
#include "data/models/payload/tallix_conversation_payload/tallix_conversation_payload.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

// Each of the five keys is given a value whatever the fields hold: with no files, `file_ids` gets
// the empty list.
JsonMap TallixConversationPayload::toMap() const
{
    return {{u"user_id"_s, userId},
            {u"conversation_id"_s, conversationId},
            {u"file_ids"_s, fileIds},
            {u"message"_s, message},
            {u"question_id"_s, questionId}};
}

QString TallixConversationPayload::toString() const
{
    return textForm(u"TallixConversationPayload", {{u"userId", textOf(userId)},
                                                   {u"conversationId", textOf(conversationId)},
                                                   {u"fileIds", textOf(fileIds)},
                                                   {u"message", textOf(message)},
                                                   {u"questionId", textOf(questionId)}});
}

} // namespace vesparo
