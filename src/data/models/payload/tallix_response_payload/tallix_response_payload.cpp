/*
 * Reads and writes the answers of the chat service and the sources they cite.
 * `TallixResponsePayload::fromMap` takes a JSON object apart and passes
 * `MessageReferenceResponse::fromMap` on as the reader for its `references`; `toMap` goes the
 * other way under the same keys. The text forms use the member names instead.
 */
#include "data/models/payload/tallix_response_payload/tallix_response_payload.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

MessageReferenceResponse MessageReferenceResponse::fromMap(const QJsonObject &map)
{
    // The braces fill the members by position, so this order must be the declaration order. Three
    // of the four values have the same type: swapping `file_id` and `file_name` would compile and
    // mix them up.
    return {json::optString(map, u"file_id"_s), json::optString(map, u"file_name"_s),
            json::optInt(map, u"page"_s), json::optString(map, u"snippet"_s)};
}

JsonMap MessageReferenceResponse::toMap() const
{
    return {{u"file_id"_s, fileId}, {u"file_name"_s, fileName}, {u"page"_s, page}, {u"snippet"_s, snippet}};
}

QString MessageReferenceResponse::toString() const
{
    return textForm(u"MessageReferenceResponse", {{u"fileId", textOf(fileId)},
                                                  {u"fileName", textOf(fileName)},
                                                  {u"page", textOf(page)},
                                                  {u"snippet", textOf(snippet)}});
}

// Fields are read through the `opt…` helpers, so a chunk that carries only some of the keys still
// gives a record. Only `fileIds` has no absent state.
TallixResponsePayload TallixResponsePayload::fromMap(const QJsonObject &map)
{
    // Filled by position, as in `MessageReferenceResponse::fromMap`: a new member needs its line
    // at the same place here as in the struct. The numeric and boolean fields have types of their
    // own, but the neighbouring string ones would swap unnoticed.
    return {json::optString(map, u"type"_s),
            json::optString(map, u"user_id"_s),
            json::optString(map, u"case_id"_s),
            json::optString(map, u"conversation_id"_s),
            json::optStringList(map, u"file_ids"_s).value_or(QList<QString>{}),
            json::optString(map, u"report_id"_s),
            json::optString(map, u"message"_s),
            json::optString(map, u"question_id"_s),
            json::optInt(map, u"message_id"_s),
            json::optBool(map, u"exportable_to_csv"_s),
            json::optList<MessageReferenceResponse>(map, u"references"_s, &MessageReferenceResponse::fromMap),
            json::optString(map, u"date_created"_s),
            json::optString(map, u"date_updated"_s)};
}

// Not an exact mirror of `fromMap`: an object read without `file_ids` holds an empty list and is
// written back with that empty list under the key.
JsonMap TallixResponsePayload::toMap() const
{
    return {{u"type"_s, type},
            {u"user_id"_s, userId},
            {u"case_id"_s, caseId},
            {u"conversation_id"_s, conversationId},
            {u"file_ids"_s, fileIds},
            {u"report_id"_s, reportId},
            {u"message"_s, message},
            {u"question_id"_s, questionId},
            {u"message_id"_s, messageId},
            {u"exportable_to_csv"_s, exportableToCsv},
            {u"references"_s, JsonValue(references)},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated}};
}

QString TallixResponsePayload::toString() const
{
    // Each listed field goes through `textOf`, none through `masked`, so message text and ids are
    // part of this form.
    return textForm(u"TallixResponsePayload", {{u"type", textOf(type)},
                                               {u"userId", textOf(userId)},
                                               {u"caseId", textOf(caseId)},
                                               {u"conversationId", textOf(conversationId)},
                                               {u"fileIds", textOf(fileIds)},
                                               {u"reportId", textOf(reportId)},
                                               {u"message", textOf(message)},
                                               {u"questionId", textOf(questionId)},
                                               {u"messageId", textOf(messageId)},
                                               {u"exportableToCsv", textOf(exportableToCsv)},
                                               {u"references", textOf(references)},
                                               {u"dateCreated", textOf(dateCreated)},
                                               {u"dateUpdated", textOf(dateUpdated)}});
}

} // namespace vesparo
