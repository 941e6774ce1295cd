/*
 * Turns a stored conversation into the JSON the routes reply with; the messages are left out,
 * since routes of their own serve them.
 */
#include "conversations/conversation_wire.h"

#include "rest/wire_shapes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

QJsonObject conversation(const ConversationRecord &c)
{
    return {{u"id"_s, c.id},
            {u"name"_s, c.name},
            {u"file_ids"_s, QJsonArray::fromStringList(c.fileIds)},
            {u"report_id"_s, orNull(c.reportId)},
            {u"date_created"_s, iso(c.created)},
            {u"date_updated"_s, iso(c.updated)}};
}

} // namespace vesparo::local::wire
