/*
 * Converts one file record between JSON and the struct, and builds its text form. The snake_case
 * keys are spelled out in fromMap and again in toMap, so a renamed key has to change in both as
 * well as in describe. A text key that is absent or null leaves its member without a value, which
 * stays distinct from an empty text.
 */
#include "data/models/response/file_response/file_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

FileResponse FileResponse::fromMap(const QJsonObject &map)
{
    // Aggregate initialisation goes by position, not by name, so this list must keep the
    // declaration order, read left to right and then down. Many neighbours are optional texts, and
    // swapping two of them, such as owner_id and parent_id, would compile and put the values in
    // the wrong members. A new member needs its call at the matching place here.
    return {json::optString(map, u"id"_s),           json::optBool(map, u"active"_s),
            json::optString(map, u"date_created"_s), json::optString(map, u"date_updated"_s),
            json::optStringList(map, u"labels"_s),   json::optString(map, u"name"_s),
            json::optString(map, u"owner_id"_s),     json::optString(map, u"parent_id"_s),
            json::optString(map, u"permission"_s),   json::optString(map, u"proxy"_s),
            json::optString(map, u"raw_text"_s),     json::optInt(map, u"size"_s),
            json::optString(map, u"source_file"_s),  json::optString(map, u"status"_s),
            json::optInt(map, u"tokens"_s),          json::optInt(map, u"num_of_pages"_s),
            json::optString(map, u"file_token"_s)};
}

JsonMap FileResponse::toMap() const
{
    return {{u"id"_s, id},
            {u"active"_s, active},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated},
            {u"labels"_s, labels},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, parentId},
            {u"permission"_s, permission},
            {u"proxy"_s, proxy},
            {u"raw_text"_s, rawText},
            {u"size"_s, size},
            {u"source_file"_s, sourceFile},
            {u"status"_s, status},
            {u"tokens"_s, tokens},
            {u"num_of_pages"_s, numOfPages},
            {u"file_token"_s, fileToken}};
}

// Labels are the member names, not the JSON keys, so num_of_pages shows as numOfPages. The two
// links pass through maskedQuery and the token through masked; a new member that grants access
// needs the same care.
QString FileResponse::toString() const
{
    return textForm(u"FileResponse", {{u"id", textOf(id)},
                                      {u"active", textOf(active)},
                                      {u"dateCreated", textOf(dateCreated)},
                                      {u"dateUpdated", textOf(dateUpdated)},
                                      {u"labels", textOf(labels)},
                                      {u"name", textOf(name)},
                                      {u"ownerId", textOf(ownerId)},
                                      {u"parentId", textOf(parentId)},
                                      {u"permission", textOf(permission)},
                                      {u"proxy", maskedQuery(proxy)},
                                      {u"rawText", textOf(rawText)},
                                      {u"size", textOf(size)},
                                      {u"sourceFile", maskedQuery(sourceFile)},
                                      {u"status", textOf(status)},
                                      {u"tokens", textOf(tokens)},
                                      {u"numOfPages", textOf(numOfPages)},
                                      {u"fileToken", masked(fileToken)}});
}

} // namespace vesparo
