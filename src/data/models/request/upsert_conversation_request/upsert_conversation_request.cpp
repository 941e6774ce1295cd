/*
 * Writes and prints a conversation upsert; the map holds all three keys on every call, even with
 * an unset id or an empty file list.
 */
#include "data/models/request/upsert_conversation_request/upsert_conversation_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap UpsertConversationRequest::toMap() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"file_ids"_s, fileIds}};
}

QString UpsertConversationRequest::toString() const
{
    return textForm(u"UpsertConversationRequest",
                    {{u"id", textOf(id)}, {u"name", textOf(name)}, {u"fileIds", textOf(fileIds)}});
}

} // namespace vesparo
