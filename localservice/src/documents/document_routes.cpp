/*
 * Answers the HTTP calls on folders and files with JSON built by the wire functions from the
 * service's shared data. installDocumentRoutes binds paths to small handlers; the helpers above it
 * do the listing, tree walking, packing and updating. Access is decided in DocumentStore and
 * CaseStore, whose methods throw ServiceError, so a handler has to call them before it reads or
 * changes records. A batch download takes two calls: a POST stores the packed names under a new
 * token, and a later GET looks that token up.
 */
#include "cases/case_store.h"
#include "documents/document_store.h"
#include "documents/document_wire.h"
#include "documents/page_image.h"
#include "rest/rest_routes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// The statuses a listing asks for ("status=queue,ready"); none named means every status.
QStringList statuses(const RestCall &call) { return call.query(u"status"_s).split(u',', Qt::SkipEmptyParts); }

// Statuses match in any case, as the service's do: a file stored as "Ready" is listed among the ready ones.
bool wanted(const QStringList &statuses, const FileRecord &file)
{
    return statuses.isEmpty() || statuses.contains(file.status, Qt::CaseInsensitive);
}

// Reads a list of texts from a request body. A missing key and an explicit null both give an empty
// list, so callers can treat the list as optional. Anything else that is not an array gets a 400,
// and so does an array with one wrong element: ["a", 1] is refused as a whole rather than cut down
// to "a".
QStringList textList(const QJsonValue &value, const QString &key)
{
    if (!value.isArray() && !value.isNull() && !value.isUndefined())
        throw ServiceError(400, u"\""_s + key + u"\" must be a list"_s);
    QStringList out;
    for (const auto &v : value.toArray()) {
        if (!v.isString())
            throw ServiceError(400, u"\""_s + key + u"\" must hold texts"_s);
        out.append(v.toString());
    }
    return out;
}

// Lists the direct children of one parent, without descending. The files share the parent's
// permission, which is why it is worked out once, while each subfolder is asked for its own, since
// it may be narrower than the parent's. The status filter applies to files only.
QJsonObject listing(const RestCall &call, const QString &parentId)
{
    // Must come first: folderAccess answers "write" for an id it does not know, so only this call
    // turns an unknown or foreign folder into an error.
    call.store.documents().requireParent(call.userId, parentId, u"read"_s);
    const QString permission = call.store.documents().folderAccess(call.userId, parentId);
    const auto status = statuses(call);
    QJsonArray folders, files;
    for (const auto &f : call.store.data().folders) {
        if (f.parentId == parentId)
            folders.append(wire::folder(f, call.store.documents().folderAccess(call.userId, f.id)));
    }
    for (const auto &f : call.store.data().files) {
        if (f.parentId == parentId && wanted(status, f))
            files.append(wire::file(f, permission, call.rootUrl));
    }
    return {{u"status"_s, u"success"_s}, {u"files"_s, files}, {u"folders"_s, folders}};
}

// The top of the user's tree: the user's own folder (id = the user's id) and the cases folder "0",
// which holds one folder per case the user may reach.
QJsonObject userTreeTop(const RestCall &call, bool cases)
{
    QJsonArray folders;
    if (!cases) {
        // Neither top entry has a parent, so an empty id is passed for it. These two folders are
        // made up for the reply and have no FolderRecord.
        folders.append(wire::treeFolder(call.userId, u"My Files"_s, call.userId, {}, u"write"_s));
        folders.append(wire::treeFolder(DocumentStore::kCasesFolderId.toString(), u"Cases"_s, call.userId, {},
                                        u"read"_s));
    } else {
        // A case appears here as a folder whose id is the case id. Sending that id back as
        // "parent_id" lists the case's root.
        for (const auto &[record, permission] : call.store.cases().caseList(call.userId))
            folders.append(wire::treeFolder(record->id, record->name, record->ownerId,
                                            DocumentStore::kCasesFolderId.toString(),
                                            permission.access.document));
    }
    // The empty file list keeps the same three keys as a reply from listing.
    return {{u"status"_s, u"success"_s}, {u"files"_s, QJsonArray()}, {u"folders"_s, folders}};
}

// One entry per folder of a tree, each with its ready files, the tree's root first.
void collectFiles(const RestCall &call, QJsonArray &out, const QString &folderId, const QString &path,
                  const QString &permission)
{
    // The call's own "status" query picks the files; when it names none, files of every status are
    // collected.
    const auto status = statuses(call);
    QJsonArray files;
    for (const auto &f : call.store.data().files) {
        if (f.parentId == folderId && wanted(status, f))
            files.append(wire::file(f, permission, call.rootUrl));
    }
    // The entry is added before the descent, so a parent precedes its subfolders, and a folder
    // without matching files still gets an entry with an empty list. With the root path "Case A"
    // and a folder "Letters" holding "Old", the paths come out as "Case A", "Case A/Letters" and
    // "Case A/Letters/Old".
    out.append(QJsonObject{{u"path"_s, path}, {u"id"_s, folderId}, {u"files"_s, files}});
    for (const auto &f : call.store.data().folders) {
        if (f.parentId == folderId)
            collectFiles(call, out, f.id, path + u'/' + f.name, permission);
    }
}

// The names of the readable files in a folder and below it, as an archive of the folder would hold them.
void packFolder(const RestCall &call, const QString &folderId, QStringList &names)
{
    // Asked again at each level, because a folder deeper in a user's own tree can be set to "none"
    // although the one above it is readable. Such a folder is skipped with all below it, and the
    // rest is still packed.
    if (call.store.documents().folderAccess(call.userId, folderId) == u"none")
        return;
    for (const auto &f : call.store.data().files) {
        if (f.parentId == folderId)
            names.append(f.name);
    }
    for (const auto &f : call.store.data().folders) {
        if (f.parentId == folderId)
            packFolder(call, f.id, names);
    }
}

// Applies a partial update of name, labels and parent to one file. Every step that can throw runs
// before the first assignment, so a refused request leaves the file as it was: a good new name
// sent with a malformed label list changes nothing. Keep new checks above the assignments.
void applyFileUpdate(const RestCall &call, const QString &fileId, const QJsonObject &body)
{
    auto &file = call.store.documents().writableFile(call.userId, fileId);
    const QString parentId = body.value(u"parent_id"_s).toString();
    // A missing or empty "parent_id", or the parent the file already has, is no move and needs no
    // check on a target.
    const bool moves = !parentId.isEmpty() && parentId != file.parentId;
    // A move needs write access at both ends: writableFile has checked the source, and
    // requireParent checks the target. It also returns the target's case id, which is empty in the
    // user's own tree, so a file moved out of a case loses its case id.
    const QString caseId =
        moves ? call.store.documents().requireParent(call.userId, parentId, u"write"_s) : file.caseId;
    // Presence of the key decides, not its content: without "labels" the old ones stay, while an
    // empty list or null clears them.
    const QStringList labels =
        body.contains(u"labels"_s) ? textList(body.value(u"labels"_s), u"labels"_s) : file.labels;
    const QString name = body.value(u"name"_s).toString().trimmed();
    file.labels = labels;
    if (!name.isEmpty())
        file.name = name;
    // Parent and case id change together, because access to the file is decided from both.
    if (moves) {
        file.parentId = parentId;
        file.caseId = caseId;
    }
    file.updated = QDateTime::currentDateTimeUtc();
}

} // namespace

// Binds the document paths to their handlers. The handlers capture nothing and take all they need
// from the RestCall, so no state is kept between calls except in the store.
void installDocumentRoutes(RestRoutes &routes)
{
    installPageImageRoutes(routes);
    routes.add("POST", u"users/{uid}/folders"_s, Guard::User, [](const RestCall &call) {
        QJsonArray folders;
        for (const auto &v : call.bodyArray()) {
            const auto request = v.toObject();
            // The reference points into the store's folder list, which the next createFolder may
            // reallocate, so the folder is turned into JSON before the loop goes on. An entry that
            // is not an object reads as one without a name and is refused with a 400.
            const auto &folder = call.store.documents().createFolder(
                call.userId, request.value(u"name"_s).toString(), request.value(u"parent_id"_s).toString());
            folders.append(wire::folder(folder, call.store.documents().folderAccess(call.userId, folder.id)));
        }
        return QJsonObject{{u"status"_s, u"success"_s}, {u"files"_s, QJsonArray()}, {u"folders"_s, folders}};
    });
    routes.add("GET", u"users/{uid}/case_folders_and_files"_s, Guard::User, [](const RestCall &call) {
        const QString parentId = call.query(u"parent_id"_s);
        if (parentId.isEmpty())
            throw ServiceError(400, u"\"parent_id\" is required"_s);
        return listing(call, parentId);
    });
    routes.add("GET", u"users/{uid}/folders_and_files"_s, Guard::User, [](const RestCall &call) {
        const QString parentId = call.query(u"parent_id"_s);
        // Without a parent the top of the tree is asked for, and the flag is false; with "0" it is
        // true and the cases are listed. Other ids go to listing.
        if (parentId.isEmpty() || parentId == DocumentStore::kCasesFolderId)
            return userTreeTop(call, !parentId.isEmpty());
        return listing(call, parentId);
    });
    routes.add("GET", u"users/{uid}/case/{caseId}/files/{fileIds}"_s, Guard::User, [](const RestCall &call) {
        const auto &record = call.store.cases().requireCase(call.userId, call.param(u"caseId"_s),
                                                            Feature::Document, u"read"_s);
        // One value serves the whole reply, as access inside a case is set for the case and not by
        // folder.
        const QString permission = call.store.documents().documentAccess(call.userId, record.id);
        const QStringList ids = call.param(u"fileIds"_s).split(u',');
        const auto status = statuses(call);
        QJsonArray files;
        for (const auto &f : call.store.data().files) {
            // The case test leaves out a file of another case even when its id was asked for. The
            // files come in stored order, each once, however often its id is repeated.
            if (f.caseId == record.id && ids.contains(f.id) && wanted(status, f))
                files.append(wire::file(f, permission, call.rootUrl));
        }
        return QJsonObject{{u"files"_s, files}};
    });
    routes.add("GET", u"users/{uid}/files/{fileIds}"_s, Guard::User, [](const RestCall &call) {
        const auto status = statuses(call);
        QJsonArray files;
        // The reply follows the order of the ids in the path, and an id given twice is answered
        // twice.
        for (const auto &id : call.param(u"fileIds"_s).split(u',')) {
            try {
                const auto &f = call.store.documents().file(call.userId, id);
                if (wanted(status, f))
                    files.append(wire::file(f, call.store.documents().folderAccess(call.userId, f.parentId),
                                            call.rootUrl));
            } catch (const ServiceError &) {
                // An id the user cannot reach is left out, as an unknown one is.
            }
        }
        return QJsonObject{{u"files"_s, files}};
    });
    routes.add("GET", u"users/{uid}/case_files_labels"_s, Guard::User, [](const RestCall &call) {
        QStringList labels;
        for (const auto &f : call.store.data().files) {
            // A file in a user's own tree counts only for its owner, and a case file only with
            // documents access to the case. The folder check then drops own files that lie under a
            // folder set to "none".
            const bool readable =
                (f.caseId.isEmpty()
                     ? f.ownerId == call.userId
                     : call.store.documents().documentAccess(call.userId, f.caseId) != u"none") &&
                call.store.documents().folderAccess(call.userId, f.parentId) != u"none";
            if (readable)
                labels += f.labels;
        }
        // Sorting first puts the labels in a steady order; removing duplicates keeps the first of
        // each and so preserves it.
        labels.sort();
        labels.removeDuplicates();
        return QJsonObject{{u"files_labels"_s, QJsonArray::fromStringList(labels)}};
    });
    routes.add("GET", u"users/{uid}/file/{fileId}"_s, Guard::User, [](const RestCall &call) {
        const auto &f = call.store.documents().file(call.userId, call.param(u"fileId"_s));
        return QJsonObject{
            {u"file"_s,
             wire::file(f, call.store.documents().folderAccess(call.userId, f.parentId), call.rootUrl)}};
    });
    routes.add("POST", u"users/{uid}/file/{fileId}"_s, Guard::User, [](const RestCall &call) {
        applyFileUpdate(call, call.param(u"fileId"_s), call.body());
        return success();
    });
    routes.add("POST", u"users/{uid}/batch/files"_s, Guard::User, [](const RestCall &call) {
        // Each entry carries its own "id" beside the fields to change, so the same object serves
        // as both address and update.
        for (const auto &v : call.body().value(u"files"_s).toArray())
            applyFileUpdate(call, v.toObject().value(u"id"_s).toString(), v.toObject());
        return success();
    });
    routes.add("POST", u"users/{uid}/batch/download"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        QStringList names;
        // Unlike the listing by ids, an id the user cannot reach is not skipped here: file()
        // throws, and no token is issued.
        for (const auto &id : textList(body.value(u"file_ids"_s), u"file_ids"_s))
            names.append(call.store.documents().file(call.userId, id).name);
        for (const auto &id : textList(body.value(u"folder_ids"_s), u"folder_ids"_s)) {
            // Turns an unknown folder into an error; packFolder alone would quietly add nothing
            // for it.
            call.store.documents().requireParent(call.userId, id, u"read"_s);
            packFolder(call, id, names);
        }
        const QString token = ServiceStore::newToken();
        // Names are stored, not file ids, so a file renamed or deleted afterwards still shows up
        // under its old name.
        call.store.data().batchDownloads.insert(token, names);
        return QJsonObject{{u"status"_s, u"success"_s}, {u"download_token"_s, token}};
    });
    // The archive behind a batch download token, opened in the browser: the token is the credential. It
    // answers the packed names, one a line, which is all a test needs of an archive.
    routes.addRaw("GET", u"content/users/{uid}/batch/download/{token}"_s, Guard::Open,
                  [](const RestCall &call) {
                      // The lookup leaves the entry in place, so a token can be opened more than
                      // once.
                      const auto it = call.store.data().batchDownloads.constFind(call.param(u"token"_s));
                      if (it == call.store.data().batchDownloads.cend())
                          return jsonReply(404, QJsonObject{{u"detail"_s, u"Download not found"_s}});
                      HttpResponse reply;
                      reply.status = 200;
                      reply.headers.append(
                          std::pair<QByteArray, QByteArray>("Content-Type", "text/plain; charset=utf-8"));
                      reply.body = it->join(u'\n').toUtf8();
                      return reply;
                  });
    routes.add("DELETE", u"users/{uid}/files"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        // Both lists go down in one call, because deleteEntries checks every entry before it
        // removes the first. The key is "files_ids" here, whereas the batch download reads
        // "file_ids".
        call.store.documents().deleteEntries(call.userId,
                                             textList(body.value(u"files_ids"_s), u"files_ids"_s),
                                             textList(body.value(u"folder_ids"_s), u"folder_ids"_s));
        return success();
    });

    // Files grouped by folder, for the report detail and the research chat.
    routes.add("GET", u"users/{uid}/case/{caseId}/files"_s, Guard::User, [](const RestCall &call) {
        const auto &record = call.store.cases().requireCase(call.userId, call.param(u"caseId"_s),
                                                            Feature::Document, u"read"_s);
        QJsonArray folders;
        // The case id doubles as the id of the tree's root folder, and the case name starts each
        // path.
        collectFiles(call, folders, record.id, record.name,
                     call.store.documents().documentAccess(call.userId, record.id));
        return QJsonObject{{u"folders"_s, folders}};
    });
    routes.add("GET", u"users/{uid}/files"_s, Guard::User, [](const RestCall &call) {
        QJsonArray folders;
        collectFiles(call, folders, call.userId, u"My Files"_s, u"write"_s);
        return QJsonObject{{u"folders"_s, folders}};
    });
    routes.add("GET", u"users/{uid}/cases/files"_s, Guard::User, [](const RestCall &call) {
        QJsonArray folders;
        for (const auto &[record, permission] : call.store.cases().caseList(call.userId)) {
            // A case without documents access is left out entirely instead of appearing with an
            // empty file list.
            if (permission.access.document != u"none")
                collectFiles(call, folders, record->id, record->name, permission.access.document);
        }
        return QJsonObject{{u"folders"_s, folders}};
    });
}

} // namespace vesparo::local
