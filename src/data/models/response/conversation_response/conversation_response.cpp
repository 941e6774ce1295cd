/*
 * Converts a received conversation to and from JSON and to text. One type serves both kinds of
 * chat, so the file list and the report id are both read and written whichever kind it is.
 */
#include "data/models/response/conversation_response/conversation_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ConversationResponse ConversationResponse::fromMap(const QJsonObject &map)
{
    // The values follow the member order in the header. Apart from fileIds they share one type, so
    // a reordered member would compile and take the wrong value.
    return {json::optString(map, u"id"_s),
            json::optString(map, u"name"_s),
            json::optStringList(map, u"file_ids"_s).value_or(QList<QString>{}),
            json::optString(map, u"report_id"_s),
            json::optString(map, u"date_created"_s),
            json::optString(map, u"date_updated"_s)};
}

JsonMap ConversationResponse::toMap() const
{
    // A map read without `file_ids` gets an empty list here, so reading and writing back doesn't
    // reproduce the input exactly.
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"file_ids"_s, fileIds},
            {u"report_id"_s, reportId},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated}};
}

QString ConversationResponse::toString() const
{
    return textForm(u"ConversationResponse", {{u"id", textOf(id)},
                                              {u"name", textOf(name)},
                                              {u"fileIds", textOf(fileIds)},
                                              {u"reportId", textOf(reportId)},
                                              {u"dateCreated", textOf(dateCreated)},
                                              {u"dateUpdated", textOf(dateUpdated)}});
}

} // namespace vesparo
