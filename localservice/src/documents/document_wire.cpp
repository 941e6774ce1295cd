/*
 * Builds the JSON objects that describe folders and files to clients. The functions only format:
 * they check no access and take the permission as text from the caller, because it depends on who
 * asks.
 */
#include "documents/document_wire.h"

#include "rest/wire_shapes.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

// The permission sent is the asking user's access, not the record's own permission field, which
// only narrows a user's own tree.
QJsonObject folder(const FolderRecord &f, const QString &permission)
{
    return {{u"id"_s, f.id},
            {u"active"_s, true},
            {u"date_created"_s, iso(f.created)},
            {u"date_updated"_s, iso(f.updated)},
            {u"name"_s, f.name},
            {u"owner_id"_s, f.ownerId},
            {u"parent_id"_s, f.parentId},
            {u"permission"_s, permission}};
}

QJsonObject treeFolder(const QString &id, const QString &name, const QString &ownerId,
                       const QString &parentId, const QString &permission)
{
    // Entries built here come without a FolderRecord to take dates from, so a fixed date keeps
    // replies the same between calls.
    const QString epoch = u"2024-01-01T00:00:00.000Z"_s;
    return {{u"id"_s, id},
            {u"active"_s, true},
            {u"date_created"_s, epoch},
            {u"date_updated"_s, epoch},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, orNull(parentId)},
            {u"permission"_s, permission}};
}

// Both links are made from the root address and the file id: "f1" ends in /storage/pages/f1 and
// /storage/files/f1. "file_token" is sent as null.
QJsonObject file(const FileRecord &f, const QString &permission, const QString &rootUrl)
{
    return {{u"id"_s, f.id},
            {u"active"_s, true},
            {u"date_created"_s, iso(f.created)},
            {u"date_updated"_s, iso(f.updated)},
            {u"labels"_s, QJsonArray::fromStringList(f.labels)},
            {u"name"_s, f.name},
            {u"owner_id"_s, f.ownerId},
            {u"parent_id"_s, f.parentId},
            {u"permission"_s, permission},
            {u"proxy"_s, QString(rootUrl + u"/storage/pages/"_s + f.id)},
            {u"raw_text"_s, f.rawText},
            {u"size"_s, f.size},
            {u"source_file"_s, QString(rootUrl + u"/storage/files/"_s + f.id)},
            {u"status"_s, f.status},
            {u"tokens"_s, f.tokens},
            {u"num_of_pages"_s, f.pages},
            {u"file_token"_s, QJsonValue()}};
}

} // namespace vesparo::local::wire
