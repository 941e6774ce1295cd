#pragma once

#include "domain/entities/documents/document_entity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class DocumentApi;
class FirebaseProvider;

// The documents features' way to the service: listings of a case's tree and of the user's own tree,
// the user's labels, files by id, label changes, new folders, deletion and batch download. Holds no
// state. The signed-in user's id is read at each call; without one nothing is sent and the empty result
// comes back. Failures of the request or of reading the answer reach the caller unchanged.
class DocumentsRepository {
public:
    // `contentUrl` is where batch downloads are fetched from.
    DocumentsRepository(std::shared_ptr<DocumentApi> api, std::shared_ptr<FirebaseProvider> firebase,
                        QString contentUrl);

    // The folder's files in the answer's order, then its folders. `parentId` is a folder id, or the
    // case id for a case's root. A listing the service marks "failed" throws "Failed to load files".
    QCoro::Task<QList<DocumentEntity>> getCaseFoldersAndFiles(QString parentId);
    // The same for the user's own tree; no parent id lists its root.
    QCoro::Task<QList<DocumentEntity>> getUserFoldersAndFiles(std::optional<QString> parentId);
    // The user's labels in the answer's order.
    QCoro::Task<QList<QString>> getLabelsUnderUser();
    // The ready files among `fileIds`. Empty ids are dropped; with none left nothing is asked, since an
    // empty id list would address every file.
    QCoro::Task<QList<FileEntity>> getCaseFilesByIds(QString caseId, QList<QString> fileIds);
    QCoro::Task<QList<FileEntity>> getUserFilesByIds(QList<QString> fileIds);
    // Absent when the answer holds no file.
    QCoro::Task<std::optional<FileEntity>> getSourceFile(QString fileId);
    // What a label write stored: each written file's labels as now stored, and the files the service no
    // longer holds, for which nothing was written.
    struct LabelsWritten {
        QHash<QString, QList<QString>> labelsById;
        QList<FileEntity> gone;
    };
    // `file` is the file as the user began from; `labels` what the user wants it to carry. The file is read
    // again first: the request carries its name, folder and the rest as the service holds them now (a label
    // edit never undoes another person's rename or move), and its labels as the user changed them over the
    // stored ones (`stale_copy::mergeItems`). A file gone writes nothing.
    QCoro::Task<LabelsWritten> updateFileLabels(FileEntity file, QList<QString> labels);
    // The same for several files in one request, in their order; a file without an entry in the map is
    // meant to lose its labels. Each file is read first (one request each), the gone ones are left out.
    QCoro::Task<LabelsWritten> updateMultiFileLabels(QList<FileEntity> files,
                                                     QHash<QString, QList<QString>> labelsByFileId);
    // The file as the service holds it now; absent when it holds it no more (404, or an answer without it).
    QCoro::Task<std::optional<FileEntity>> storedFile(QString fileId);
    // One active folder per name under `parentId`.
    QCoro::Task<> createFolders(QList<QString> names, QString parentId);
    QCoro::Task<> deleteFolder(QString folderId);
    QCoro::Task<> deleteFilesFolders(QList<QString> fileIds, QList<QString> folderIds);
    // The address the archive is fetched from; absent without a user. An answer without a download
    // token throws: an address without one cannot download anything.
    QCoro::Task<std::optional<QString>> downloadFilesFolders(QList<QString> fileIds,
                                                             QList<QString> folderIds);

private:
    std::optional<QString> userId() const;

    std::shared_ptr<DocumentApi> m_api;
    std::shared_ptr<FirebaseProvider> m_firebase;
    QString m_contentUrl;
};

} // namespace vesparo
