/*
 * Turns the service's record of a conversation into a value the program holds, and writes that
 * value out as a map or as one line of text. Absent texts become empty ones on the way in, so code
 * after the conversion meets no optionals.
 */
#include "domain/entities/conversation/conversation.h"

#include "core/iso8601.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
JsonList listOf(const QList<QString> &texts)
{
    JsonList list;
    for (const auto &text : texts)
        list.emplace_back(text);
    return list;
}
} // namespace

Conversation Conversation::fromResponse(const ConversationResponse &response)
{
    Conversation conversation;
    conversation.conversationId = response.id.value_or(QString());
    conversation.conversationName = response.name.value_or(QString());
    conversation.fileIds = response.fileIds;
    conversation.reportId = response.reportId.value_or(QString());
    // The epoch is turned into local time, so toMap and toString write it as a local time without
    // a zone suffix. A malformed date throws out of here and no conversation is returned.
    conversation.dateUpdated = response.dateUpdated
                                   ? iso8601::parseStrict(*response.dateUpdated)
                                   : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toLocalTime();
    return conversation;
}

JsonMap Conversation::toMap() const
{
    return JsonMap{{u"conversation_id"_s, conversationId},
                   {u"conversation_name"_s, conversationName},
                   {u"file_ids"_s, listOf(fileIds)},
                   {u"report_id"_s, reportId},
                   {u"date_updated"_s, dateUpdated.toString(Qt::ISODateWithMs)}};
}

QString Conversation::toString() const
{
    // One arg call with all five texts fills the markers in a single pass, so a conversation name
    // that itself contains "%3" is left as it is.
    return u"Conversation(conversationId: %1, conversationName: %2, fileIds: [%3], reportId: %4, "
           u"dateUpdated: %5)"_s.arg(conversationId, conversationName, fileIds.join(u", "_s), reportId,
                                     dateUpdated.toString(Qt::ISODateWithMs));
}

} // namespace vesparo
