/*
 * Decides who may read or write folders and files, and creates, finds and deletes them in the
 * service's shared flat lists. Trees exist only through parent ids, and an empty case id marks a
 * user's own tree. Public calls check access through file or requireParent before they change
 * anything, except addFile and dropCase, which leave that to the caller.
 */
#include "documents/document_store.h"

#include "cases/case_store.h"
#include "store/service_store.h"
#include "store/store_support.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

// An empty case id gives "write" without looking at the owner, so callers must check ownership
// themselves.
QString DocumentStore::documentAccess(const QString &userId, const QString &caseId) const
{
    if (caseId.isEmpty())
        return u"write"_s;
    const auto p = service().cases().permission(userId, caseId);
    return p ? p->access.document : u"none"_s;
}

QString DocumentStore::folderAccess(const QString &userId, const QString &folderId) const
{
    if (folderId == kCasesFolderId)
        return u"read"_s;
    if (service().cases().findCase(folderId))
        return documentAccess(userId, folderId);
    // Starts at "write" and narrows on the way up. A "read" does not end the walk, since a "none"
    // higher up still wins: "read" inside "none" gives "none". The user's own id matches no folder
    // and stays "write". The step limit ends the walk even if parents form a loop.
    QString access = u"write"_s;
    int depth = 0;
    for (const auto *f = findFolder(folderId); f && depth < 1024; f = findFolder(f->parentId), ++depth) {
        if (!f->caseId.isEmpty())
            return documentAccess(userId, f->caseId);
        if (f->permission == u"none")
            return u"none"_s;
        if (f->permission == u"read")
            access = u"read"_s;
    }
    return access;
}

QString DocumentStore::requireParent(const QString &userId, const QString &parentId,
                                     const QString &level) const
{
    if (parentId == userId)
        return {};
    if (parentId == kCasesFolderId) {
        if (level == u"write")
            throw ServiceError(403, u"The cases folder holds only cases"_s);
        return {};
    }
    const auto &cases = service().cases();
    if (cases.findCase(parentId)) {
        cases.requireCase(userId, parentId, Feature::Document, level);
        return parentId;
    }
    const auto *folder = findFolder(parentId);
    // Another user's own folder gets the same 404 as an unknown id.
    if (!folder || (folder->caseId.isEmpty() && folder->ownerId != userId))
        throw ServiceError(404, u"Folder not found"_s);
    if (!folder->caseId.isEmpty())
        cases.requireCase(userId, folder->caseId, Feature::Document, level);
    else if (!allows(folderAccess(userId, parentId), level))
        throw ServiceError(403, u"No "_s + level + u" access to this folder"_s);
    return folder->caseId;
}

// The returned reference holds only until the folder list changes again.
const FolderRecord &DocumentStore::createFolder(const QString &userId, const QString &name,
                                                const QString &parentId)
{
    if (name.trimmed().isEmpty())
        throw ServiceError(400, u"A folder name is required"_s);
    const QString caseId = requireParent(userId, parentId, u"write"_s);
    const auto stamp = QDateTime::currentDateTimeUtc();
    data().folders.append({ServiceStore::newId(u"folder"_s), name.trimmed(), userId, parentId, caseId, stamp,
                           stamp, QString()});
    return data().folders.last();
}

const FolderRecord *DocumentStore::findFolder(const QString &folderId) const
{
    return findById(data().folders, folderId);
}

const FileRecord &DocumentStore::file(const QString &userId, const QString &fileId) const
{
    const auto *f = findById(data().files, fileId);
    if (!f || documentAccess(userId, f->caseId) == u"none" || (f->caseId.isEmpty() && f->ownerId != userId) ||
        (f->caseId.isEmpty() && folderAccess(userId, f->parentId) == u"none"))
        throw ServiceError(404, u"File not found"_s);
    return *f;
}

// The checks run on the read-only record from file(); the second lookup fetches the same one for
// changing.
FileRecord &DocumentStore::writableFile(const QString &userId, const QString &fileId)
{
    const auto &f = file(userId, fileId);
    if (folderAccess(userId, f.parentId) != u"write")
        throw ServiceError(403, u"No write access to the case's documents"_s);
    return *findById(data().files, fileId);
}

FileRecord &DocumentStore::addFile(FileRecord file)
{
    data().files.append(std::move(file));
    return data().files.last();
}

void DocumentStore::removeFolderTree(const QString &folderId)
{
    // Child ids are gathered first, because the recursion removes entries from the list being
    // walked.
    QStringList children;
    for (const auto &f : std::as_const(data().folders)) {
        if (f.parentId == folderId)
            children.append(f.id);
    }
    for (const auto &child : std::as_const(children))
        removeFolderTree(child);
    data().files.removeIf([&](const auto &f) { return f.parentId == folderId; });
    data().folders.removeIf([&](const auto &f) { return f.id == folderId; });
}

void DocumentStore::deleteEntries(const QString &userId, const QStringList &fileIds,
                                  const QStringList &folderIds)
{
    for (const auto &id : fileIds)
        writableFile(userId, id);
    for (const auto &id : folderIds) {
        // Needed beside requireParent, which also accepts roots: a case id or the user's own id is
        // no stored folder and cannot be deleted here.
        if (!findFolder(id))
            throw ServiceError(404, u"Folder not found"_s);
        requireParent(userId, id, u"write"_s);
    }
    data().files.removeIf([&](const auto &f) { return fileIds.contains(f.id); });
    // Overlapping picks do no harm: if a folder went with its parent, its own turn finds nothing.
    for (const auto &id : folderIds)
        removeFolderTree(id);
}

// No tree walk is needed, as folders and files in a case carry its id at every depth.
void DocumentStore::dropCase(const QString &caseId)
{
    data().folders.removeIf([&](const auto &f) { return f.caseId == caseId; });
    data().files.removeIf([&](const auto &f) { return f.caseId == caseId; });
}

} // namespace vesparo::local
