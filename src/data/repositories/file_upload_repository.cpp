/*
 * Opens uploads through the document API and hands the transfer itself to a shared
 * `MultipartUploader`. The id and path obtained from `acquireUploadId` are what `multipartUpload`
 * and `uploadChunk` expect. Each coroutine copies the shared pointer it needs into a local before
 * waiting and does not touch the repository afterwards, so the repository may be destroyed while
 * an upload runs.
 */
#include "data/repositories/file_upload_repository.h"

#include "data/datasources/remote/api/document_api.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/signed_in_user.h"

namespace vesparo {

FileUploadRepository::FileUploadRepository(std::shared_ptr<DocumentApi> api,
                                           std::shared_ptr<FirebaseProvider> firebase,
                                           std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock,
                                           std::shared_ptr<UploadDelay> delay)
    : m_api(std::move(api))
    , m_firebase(std::move(firebase))
{
    // Has to come before the uploader is built, because `clock` is moved from there.
    if (!delay)
        delay = UploadDelay::on(clock);
    // The uploader calls `shared_from_this`, so it must be owned by a shared pointer. `m_api` is
    // copied, not moved, as `acquireUploadId` still needs it.
    m_uploader = std::make_shared<MultipartUploader>(
        m_api, MultipartUploadOptions{.zipRule = true, .reportFileId = false}, std::move(delay),
        std::move(clock), std::move(log));
}

std::optional<QString> FileUploadRepository::userId() const { return signedInUserId(*m_firebase); }

QCoro::Task<std::optional<AcquireUploadIdResponse>> FileUploadRepository::acquireUploadId(QString filename)
{
    const std::optional<QString> user = userId();
    if (!user)
        co_return std::nullopt;
    std::shared_ptr<DocumentApi> api = m_api;
    QCoro::Task<AcquireUploadIdResponse> acquiring = api->acquireUploadId(std::move(filename), *user);
    AcquireUploadIdResponse answer = co_await std::move(acquiring);
    co_return answer;
}

QCoro::Task<> FileUploadRepository::multipartUpload(QDateTime createdTime, PickedFile file,
                                                    std::shared_ptr<UploadProgressChannel> channel,
                                                    QString folderId, QString uploadId, QString uploadPath)
{
    // The user id is fixed when the upload starts. An absent one is passed on, and the uploader
    // then reports an error row on the channel.
    MultipartUploadJob job{std::move(createdTime), std::move(file),       std::move(folderId),
                           std::move(uploadId),    std::move(uploadPath), userId()};
    std::shared_ptr<MultipartUploader> uploader = m_uploader;
    QCoro::Task<> running = uploader->upload(std::move(job), std::move(channel));
    co_await std::move(running);
}

QCoro::Task<PartRequest> FileUploadRepository::uploadChunk(QByteArray bytes, qint64 partNumber,
                                                           QString uploadId, QString uploadPath,
                                                           QString userId, int attempts)
{
    // No channel is passed, so closing one does not stop these attempts.
    std::shared_ptr<MultipartUploader> uploader = m_uploader;
    QCoro::Task<PartRequest> sending =
        uploader->uploadChunk(std::move(bytes), partNumber, std::move(uploadId), std::move(uploadPath),
                              std::move(userId), attempts);
    PartRequest part = co_await std::move(sending);
    co_return part;
}

} // namespace vesparo
