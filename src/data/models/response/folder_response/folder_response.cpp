/*
 * Maps a folder record from JSON into optional members and back, and renders it as text. fromMap
 * and toMap spell the same keys, so a renamed key has to change in both and in describe.
 */
#include "data/models/response/folder_response/folder_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

FolderResponse FolderResponse::fromMap(const QJsonObject &map)
{
    // The results go to the members by position. Apart from active they are optional texts, so an
    // exchanged pair such as date_created and date_updated would still compile and only show as
    // wrong dates.
    return {json::optString(map, u"id"_s),           json::optBool(map, u"active"_s),
            json::optString(map, u"date_created"_s), json::optString(map, u"date_updated"_s),
            json::optString(map, u"name"_s),         json::optString(map, u"owner_id"_s),
            json::optString(map, u"parent_id"_s),    json::optString(map, u"permission"_s)};
}

JsonMap FolderResponse::toMap() const
{
    return {{u"id"_s, id},
            {u"active"_s, active},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, parentId},
            {u"permission"_s, permission}};
}

QString FolderResponse::toString() const
{
    // No member is masked here, in line with describe, which marks them as plain fields.
    return textForm(u"FolderResponse", {{u"id", textOf(id)},
                                        {u"active", textOf(active)},
                                        {u"dateCreated", textOf(dateCreated)},
                                        {u"dateUpdated", textOf(dateUpdated)},
                                        {u"name", textOf(name)},
                                        {u"ownerId", textOf(ownerId)},
                                        {u"parentId", textOf(parentId)},
                                        {u"permission", textOf(permission)}});
}

} // namespace vesparo
