#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

// Folders and files of two kinds of tree: a case's (its root is the case id) and each user's own (its
// root is the user's id). The user's tree lists the own root and the cases folder "0" on top; a file in
// a case is reachable with the user's documents access to the case.
class DocumentStore final : public FeatureStore {
public:
    explicit DocumentStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    static constexpr QStringView kCasesFolderId = u"0";

    QString documentAccess(const QString &userId, const QString &caseId) const; // a case's documents
    // The user's access to a folder and what it holds (a file's or a folder's "permission"): the case's
    // document access, "read" for the cases folder, and in the user's own tree the narrowest permission
    // set on the folder or above it.
    QString folderAccess(const QString &userId, const QString &folderId) const;
    // The case that a parent (a folder id, a case id or the user's own id) belongs to (empty in the user's
    // own tree), when the user holds `level` on it.
    QString requireParent(const QString &userId, const QString &parentId, const QString &level) const;
    const FolderRecord &createFolder(const QString &userId, const QString &name, const QString &parentId);
    const FolderRecord *findFolder(const QString &folderId) const;
    const FileRecord &file(const QString &userId, const QString &fileId) const; // 404 unless readable
    FileRecord &writableFile(const QString &userId, const QString &fileId);
    FileRecord &addFile(FileRecord file);
    void deleteEntries(const QString &userId, const QStringList &fileIds, const QStringList &folderIds);

    // A deleted case's documents go with it.
    void dropCase(const QString &caseId);

private:
    void removeFolderTree(const QString &folderId);
};

} // namespace vesparo::local
