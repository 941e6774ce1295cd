/*
 * Builds a folder entry from the service's record and writes it out as a map or as text. It fills
 * just the fields that folders and files have in common, with the date rules they share.
 */
#include "domain/entities/documents/folder_entity.h"

#include "core/text_form.h"
#include "data/models/response/folder_response/folder_response.h"

using namespace Qt::StringLiterals;

namespace vesparo {

// An absent text becomes empty and an absent active flag false, while permission is passed on as
// it came. Either date can throw when malformed, and then no folder is returned.
FolderEntity FolderEntity::fromResponse(const FolderResponse &r)
{
    FolderEntity folder;
    folder.id = r.id.value_or(QString());
    folder.active = r.active.value_or(false);
    folder.dateCreated = readDate(r.dateCreated);
    folder.dateUpdated = readDate(r.dateUpdated);
    folder.name = r.name.value_or(QString());
    folder.ownerId = r.ownerId.value_or(QString());
    folder.parentId = r.parentId.value_or(QString());
    folder.permission = r.permission;
    return folder;
}

// A folder that arrived without dates is written with the epoch, so the map does not show that
// they were absent.
JsonMap FolderEntity::toMap() const
{
    return {{u"id"_s, id},
            {u"active"_s, active},
            {u"date_created"_s, writeDate(dateCreated)},
            {u"date_updated"_s, writeDate(dateUpdated)},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, parentId},
            {u"permission"_s, permission}};
}

QString FolderEntity::toString() const
{
    return textForm(u"FolderEntity", {{u"id", id},
                                      {u"active", textOf(active)},
                                      {u"dateCreated", writeDate(dateCreated)},
                                      {u"dateUpdated", writeDate(dateUpdated)},
                                      {u"name", name},
                                      {u"ownerId", ownerId},
                                      {u"parentId", parentId},
                                      {u"permission", textOf(permission)}});
}

} // namespace vesparo
