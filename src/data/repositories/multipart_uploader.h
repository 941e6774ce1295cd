#pragma once

#include "core/clock.h"
#include "data/models/request/part_request/part_request.h"
#include "data/repositories/upload_delay.h"
#include "domain/entities/file_upload/file_upload_entity.h"
#include "domain/entities/file_upload/picked_file.h"
#include "domain/entities/file_upload/upload_progress_channel.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace vesparo {

class DocumentApi;
class LogService;

// What differs between the places that upload a file.
struct MultipartUploadOptions {
    // A stored file whose name ends in ".zip" (exactly) is unpacked by the service: its done row carries
    // the seconds until its contents show up, and the row that asks for the folder's reload follows
    // after them.
    bool zipRule = true;
    // The done row carries the id of the stored file (the first file of the completion's answer).
    bool reportFileId = false;
};

// One upload to run: the file, where it goes, and the multipart upload the service opened for it.
struct MultipartUploadJob {
    QDateTime createdTime;
    PickedFile file;
    QString folderId;
    QString uploadId;
    QString uploadPath;
    // The signed-in user, read once when the upload starts; absent fails the upload at once.
    std::optional<QString> userId;
};

// The one uploader of the program. It pulls the file's bytes from the picked file's stream, cuts a part
// each time more than 5,000,000 bytes are buffered (the rest at the end), sends the parts strictly one
// after another (a fresh pre-signed address per attempt, three attempts 3 s apart), waits 1 s and
// completes the upload, reporting every step as a row on the progress channel. Only the current part is
// held in memory: the stream is not read while a part is being sent.
//
// It never fails to its caller: a failure becomes an error row (its cause goes to the error log), and
// the multipart upload stays uncompleted on the service. Once the channel is closed (sign-out) the upload
// stops at its next step, reports nothing more and is never completed.
class MultipartUploader final : public std::enable_shared_from_this<MultipartUploader> {
public:
    static constexpr qsizetype kPartThreshold = 5'000'000;
    static constexpr int kAttempts = 3;
    static constexpr std::chrono::milliseconds kRetryPause{3000};
    static constexpr std::chrono::milliseconds kCompletePause{1000};

    MultipartUploader(std::shared_ptr<DocumentApi> api, MultipartUploadOptions options,
                      std::shared_ptr<UploadDelay> delay, std::shared_ptr<Clock> clock,
                      std::shared_ptr<LogService> log);

    const MultipartUploadOptions &options() const { return m_options; }

    // Completes when the upload has ended, stored or not; a zip's delayed reload row comes later. Without a
    // channel nothing is sent.
    QCoro::Task<> upload(MultipartUploadJob job, std::shared_ptr<UploadProgressChannel> channel);

    // Sends one part: asks for its address and puts the bytes there, `attempts` times at most, 3 s
    // apart. Fails with `LocalError::unknown` when the part was not stored; each attempt's own failure
    // goes to the error log. With a channel, stops before an attempt once the channel is closed.
    QCoro::Task<PartRequest> uploadChunk(QByteArray bytes, qint64 partNumber, QString uploadId,
                                         QString uploadPath, QString userId, int attempts = kAttempts,
                                         std::shared_ptr<UploadProgressChannel> channel = {});

    // The seconds until a stored zip of `size` bytes shows its contents.
    static int zipDelaySeconds(qint64 size);

private:
    QCoro::Task<> run(MultipartUploadJob job, std::shared_ptr<UploadProgressChannel> channel);
    FileUploadEntity row(const MultipartUploadJob &job, FileUploadStatus status, double progress) const;
    static QCoro::Task<> reloadLater(std::shared_ptr<UploadDelay> delay, std::shared_ptr<Clock> clock,
                                     std::shared_ptr<UploadProgressChannel> channel, FileUploadEntity row,
                                     std::chrono::seconds wait);

    std::shared_ptr<DocumentApi> m_api;
    MultipartUploadOptions m_options;
    std::shared_ptr<UploadDelay> m_delay;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<LogService> m_log;
};

} // namespace vesparo
