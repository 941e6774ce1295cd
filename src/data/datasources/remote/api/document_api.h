/*
 * Gives access to folders and files, and splits an upload into steps the caller must run in order.
 * acquireUploadId comes first; then each part needs an address from getPresignedUrl and a
 * putChunkToS3 call, and completeUpload ends the upload. The PartRequest results have to be kept
 * until then, since S3 puts a multipart object together from part numbers and ETags. putChunkToS3
 * takes no user id because a pre-signed address carries its own authorization.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace vesparo {

// Declared only, which keeps the model headers out of this interface; callers and implementations
// include the ones they use.
struct AcquireUploadIdResponse;
struct BatchUpdateFilesRequest;
struct CompleteUploadRequest;
struct CompleteUploadResponse;
struct CreateFolderRequest;
struct DeleteFilesFoldersRequest;
struct DownloadFilesFoldersRequest;
struct DownloadFilesFoldersResponse;
struct GetFileResponse;
struct GetFilesByIdsResponse;
struct GetFoldersAndFilesResponse;
struct GetLabelsResponse;
struct GetPresignedUrlResponse;
struct PartRequest;
struct UpdateFileRequest;

// Folders and files of a case and of the user, and the multipart upload of a file.
class DocumentApi {
public:
    virtual ~DocumentApi() = default;

    // Starts an upload. The id it yields is what getPresignedUrl and completeUpload take as
    // `uploadId`, so one upload must use the same value throughout.
    virtual QCoro::Task<AcquireUploadIdResponse> acquireUploadId(QString fileName, QString userId) = 0;
    // `uploadPath` is the one the service issued; it keeps its "/".
    virtual QCoro::Task<GetPresignedUrlResponse> getPresignedUrl(qint64 partNumber, QString uploadId,
                                                                 QString uploadPath, QString userId) = 0;
    // PUTs one part to its pre-signed address, sent byte for byte; gives the part with the reply's ETag.
    virtual QCoro::Task<PartRequest> putChunkToS3(QByteArray bytes, qint64 partNumber,
                                                  QString presignedUrl) = 0;
    // Call this after the last part has been stored. Four QString parameters follow the request,
    // so a wrong order compiles; check it against the names.
    virtual QCoro::Task<CompleteUploadResponse> completeUpload(CompleteUploadRequest request,
                                                               QString folderId, QString lastSegment,
                                                               QString uploadId, QString userId) = 0;
    // Takes a list, so several folders can go out in one call, and answers with the same type as
    // the folder listings.
    virtual QCoro::Task<GetFoldersAndFilesResponse> createFolders(QList<CreateFolderRequest> requests,
                                                                  QString userId) = 0;
    // The parent is required here, whereas getUserFoldersAndFiles can go without one.
    virtual QCoro::Task<GetFoldersAndFilesResponse> getCaseFoldersAndFiles(QString parentId,
                                                                           QString userId) = 0;
    // Without a parent: the user's root.
    virtual QCoro::Task<GetFoldersAndFilesResponse> getUserFoldersAndFiles(std::optional<QString> parentId,
                                                                           QString userId) = 0;
    // Looks the files up within one case; getUserFilesByIds does the same without a case and
    // shares the response type.
    virtual QCoro::Task<GetFilesByIdsResponse> getCaseFilesByIds(QString caseId, QList<QString> fileIds,
                                                                 QString userId) = 0;
    virtual QCoro::Task<GetFilesByIdsResponse> getUserFilesByIds(QList<QString> fileIds, QString userId) = 0;
    virtual QCoro::Task<GetLabelsResponse> getLabels(QString userId) = 0;
    virtual QCoro::Task<GetFileResponse> getFile(QString fileId, QString userId) = 0;
    virtual QCoro::Task<> updateFile(QString fileId, UpdateFileRequest request, QString userId) = 0;
    // One request covers several files and no file id is passed beside it, so the ids have to be
    // in the request, unlike in updateFile.
    virtual QCoro::Task<> batchUpdateFiles(BatchUpdateFilesRequest request, QString userId) = 0;
    virtual QCoro::Task<DownloadFilesFoldersResponse>
    downloadFilesFolders(DownloadFilesFoldersRequest request, QString userId) = 0;
    virtual QCoro::Task<> deleteFilesFolders(DeleteFilesFoldersRequest request, QString userId) = 0;
};

} // namespace vesparo
