#pragma once

#include "core/clock.h"
#include "data/models/request/part_request/part_request.h"
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"
#include "data/repositories/multipart_uploader.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class DocumentApi;
class FirebaseProvider;
class LogService;

// Moves picked files into folders of the service through multipart uploads: the documents' uploader,
// with the zip rule. Holds no state between calls; the signed-in user's id is read at each call.
class FileUploadRepository {
public:
    // `delay` defaults to real waits on `clock`.
    FileUploadRepository(std::shared_ptr<DocumentApi> api, std::shared_ptr<FirebaseProvider> firebase,
                         std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock = Clock::system(),
                         std::shared_ptr<UploadDelay> delay = {});

    // Opens a multipart upload for a file of this name; absent without a signed-in user (then nothing is
    // sent). A failed request reaches the caller.
    QCoro::Task<std::optional<AcquireUploadIdResponse>> acquireUploadId(QString filename);

    // Streams the file into the opened upload and reports every step on `channel`; never fails (see
    // `MultipartUploader`). Callers need not wait for it: it keeps what it uses alive by itself.
    QCoro::Task<> multipartUpload(QDateTime createdTime, PickedFile file,
                                  std::shared_ptr<UploadProgressChannel> channel, QString folderId,
                                  QString uploadId, QString uploadPath);

    // One part, `attempts` tries 3 s apart; fails with `LocalError::unknown` when it was not stored.
    QCoro::Task<PartRequest> uploadChunk(QByteArray bytes, qint64 partNumber, QString uploadId,
                                         QString uploadPath, QString userId,
                                         int attempts = MultipartUploader::kAttempts);

    const std::shared_ptr<MultipartUploader> &uploader() const { return m_uploader; }

private:
    std::optional<QString> userId() const;

    std::shared_ptr<DocumentApi> m_api;
    std::shared_ptr<FirebaseProvider> m_firebase;
    std::shared_ptr<MultipartUploader> m_uploader;
};

} // namespace vesparo
