#include "data/repositories/multipart_uploader.h"

#include "core/message_error.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/models/request/complete_upload_request/complete_upload_request.h"
#include "data/models/response/complete_upload_response/complete_upload_response.h"
#include "data/models/response/get_presigned_url_response/get_presigned_url_response.h"
#include "data/services/log_service.h"
#include "domain/enums/local_error.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The channel was closed: the upload ends here without a word, since nobody listens any more.
struct UploadStopped {};

void ensureOpen(const std::shared_ptr<UploadProgressChannel> &channel)
{
    if (channel && channel->isClosed())
        throw UploadStopped{};
}

void report(const std::shared_ptr<UploadProgressChannel> &channel, const FileUploadEntity &row)
{
    if (!channel->add(row))
        throw UploadStopped{};
}

// Room for a part and the chunk that takes it past the threshold, so that the buffer never reallocates
// while a file streams in ranges of 1 MiB.
constexpr qsizetype kBufferReserve = MultipartUploader::kPartThreshold + 1'048'576 + 1;

} // namespace

MultipartUploader::MultipartUploader(std::shared_ptr<DocumentApi> api, MultipartUploadOptions options,
                                     std::shared_ptr<UploadDelay> delay, std::shared_ptr<Clock> clock,
                                     std::shared_ptr<LogService> log)
    : m_api(std::move(api))
    , m_options(options)
    , m_delay(std::move(delay))
    , m_clock(std::move(clock))
    , m_log(std::move(log))
{}

int MultipartUploader::zipDelaySeconds(qint64 size)
{
    if (size <= 300'000'000)
        return 20;
    if (size <= 600'000'000)
        return 40;
    return 60;
}

FileUploadEntity MultipartUploader::row(const MultipartUploadJob &job, FileUploadStatus status,
                                        double progress) const
{
    FileUploadEntity r;
    r.uploadId = job.uploadId;
    r.filename = job.file.name;
    r.extension = FileUploadEntity::extensionOf(job.file.name);
    r.folderId = job.folderId;
    r.size = job.file.size;
    r.status = status;
    r.progress = progress;
    r.createdTime = job.createdTime;
    r.updateTime = m_clock->now();
    return r;
}

QCoro::Task<> MultipartUploader::upload(MultipartUploadJob job,
                                        std::shared_ptr<UploadProgressChannel> channel)
{
    // Whoever started the upload may let go of the uploader meanwhile.
    std::shared_ptr<MultipartUploader> self = shared_from_this();
    if (!channel) {
        // Nobody would hear of it: an upload is not started blind.
        if (job.file.stream)
            job.file.stream->cancel();
        co_return;
    }
    std::shared_ptr<ChunkSource> stream = job.file.stream;
    std::exception_ptr failure;
    bool stopped = false;
    try {
        QCoro::Task<> running = self->run(job, channel);
        co_await std::move(running);
    } catch (const UploadStopped &) {
        stopped = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever ended the upload, the file is let go.
    if (stream)
        stream->cancel();
    if (stopped) {
        if (self->m_log)
            self->m_log->infoLog(u"Upload "_s + job.uploadId +
                                 u" stopped: its progress channel was closed"_s);
        co_return;
    }
    if (!failure)
        co_return;
    if (self->m_log)
        self->m_log->errorLog(u"Upload "_s + job.uploadId + u" of "_s + job.file.name + u" failed"_s,
                              failure);
    FileUploadEntity errorRow = self->row(job, FileUploadStatus::error, 0.0);
    errorRow.error = failure;
    // A closed channel takes nothing; the upload is over either way.
    channel->add(errorRow);
}

QCoro::Task<> MultipartUploader::run(MultipartUploadJob job, std::shared_ptr<UploadProgressChannel> channel)
{
    if (!job.userId || job.userId->isEmpty())
        throw MessageError(u"Nobody is signed in"_s);
    if (!job.file.stream)
        throw MessageError(u"The file "_s + job.file.name + u" cannot be read"_s);
    const QString userId = *job.userId;
    const qint64 size = job.file.size;
    std::shared_ptr<ChunkSource> stream = job.file.stream;

    QList<PartRequest> parts;
    QByteArray buffer;
    buffer.reserve(kBufferReserve);
    qint64 sent = 0;
    qint64 partCount = 0;
    bool partSent = false;
    for (;;) {
        ensureOpen(channel);
        if (partSent) {
            // The sent part's memory takes the next one, so a file needs no fresh allocation (and no fresh
            // pages) per part. The send has let go of its share of the bytes by now; were it still holding
            // them, the buffer would take fresh memory here rather than write under it.
            partSent = false;
            buffer.resize(0);
            if (buffer.capacity() < kBufferReserve)
                buffer.reserve(kBufferReserve);
        }
        // The chunk is read straight into the part, not copied into it afterwards.
        const qsizetype buffered = buffer.size();
        QCoro::Task<QByteArray> reading = stream->appendNext(std::move(buffer));
        buffer = co_await std::move(reading);
        if (buffer.size() == buffered)
            break;
        if (buffer.size() <= kPartThreshold)
            continue;
        sent += buffer.size();
        report(channel, row(job, FileUploadStatus::uploading, FileUploadEntity::progressOf(sent, size)));
        // The part's bytes are shared with the send, not copied.
        QCoro::Task<PartRequest> sending =
            uploadChunk(buffer, partCount + 1, job.uploadId, job.uploadPath, userId, kAttempts, channel);
        PartRequest part = co_await std::move(sending);
        parts.append(part);
        partSent = true;
        ++partCount;
    }
    stream->cancel();
    if (!buffer.isEmpty()) {
        report(channel, row(job, FileUploadStatus::uploading,
                            FileUploadEntity::progressOf(sent + buffer.size(), size)));
        QCoro::Task<PartRequest> sending = uploadChunk(std::move(buffer), partCount + 1, job.uploadId,
                                                       job.uploadPath, userId, kAttempts, channel);
        PartRequest part = co_await std::move(sending);
        parts.append(part);
        ++partCount;
    }
    report(channel, row(job, FileUploadStatus::uploading, 1.0));

    QCoro::Task<> pause = m_delay->wait(kCompletePause);
    co_await std::move(pause);
    ensureOpen(channel);
    CompleteUploadRequest request;
    request.filename = job.file.name;
    request.parts = parts;
    request.path = job.uploadPath;
    QCoro::Task<CompleteUploadResponse> completing =
        m_api->completeUpload(std::move(request), job.folderId, u"none"_s, job.uploadId, userId);
    const CompleteUploadResponse answer = co_await std::move(completing);
    if (answer.status != u"upserted"_s)
        throw LocalErrorException(LocalError::unknown);

    FileUploadEntity done = row(job, FileUploadStatus::done, 1.0);
    if (m_options.reportFileId && answer.files && !answer.files->isEmpty())
        done.fileId = answer.files->first().id;
    if (m_options.zipRule && FileUploadEntity::extensionOf(job.file.name) == u"zip"_s &&
        job.file.name.contains(u'.')) {
        const int seconds = zipDelaySeconds(size);
        done.delayedSec = seconds;
        report(channel, done);
        FileUploadEntity reload = done;
        reload.delayedSec = 0;
        reload.needReloadFolder = true;
        // Not awaited: the upload is over; the folder is read again once the contents are there.
        reloadLater(m_delay, m_clock, channel, std::move(reload), std::chrono::seconds(seconds));
        co_return;
    }
    done.needReloadFolder = true;
    report(channel, done);
}

QCoro::Task<> MultipartUploader::reloadLater(std::shared_ptr<UploadDelay> delay, std::shared_ptr<Clock> clock,
                                             std::shared_ptr<UploadProgressChannel> channel,
                                             FileUploadEntity row, std::chrono::seconds wait)
{
    QCoro::Task<> waiting = delay->wait(wait);
    co_await std::move(waiting);
    row.updateTime = clock->now();
    // Dropped when the channel was closed meanwhile (sign-out).
    channel->add(row);
}

QCoro::Task<PartRequest> MultipartUploader::uploadChunk(QByteArray bytes, qint64 partNumber, QString uploadId,
                                                        QString uploadPath, QString userId, int attempts,
                                                        std::shared_ptr<UploadProgressChannel> channel)
{
    std::shared_ptr<MultipartUploader> self = shared_from_this();
    const QString part = u"Part "_s + QString::number(partNumber) + u" of upload "_s + uploadId;
    for (int attempt = 1;; ++attempt) {
        ensureOpen(channel);
        std::exception_ptr failure;
        try {
            QCoro::Task<GetPresignedUrlResponse> presigning =
                self->m_api->getPresignedUrl(partNumber, uploadId, uploadPath, userId);
            const GetPresignedUrlResponse presigned = co_await std::move(presigning);
            // A sign-out while the address was on its way: the part is not put for a user who has left.
            ensureOpen(channel);
            if (presigned.status != u"created"_s || !presigned.presignedUrl ||
                presigned.presignedUrl->isEmpty())
                throw MessageError(u"The storage gave no address for the part"_s);
            // The bytes are shared, not copied: a later attempt sends the same ones.
            QCoro::Task<PartRequest> putting =
                self->m_api->putChunkToS3(bytes, partNumber, *presigned.presignedUrl);
            PartRequest stored = co_await std::move(putting);
            // Let go of the part now: the caller takes its memory for the next one.
            bytes = QByteArray();
            co_return stored;
        } catch (const UploadStopped &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (self->m_log)
            self->m_log->errorLog(part + u", attempt "_s + QString::number(attempt) + u" of "_s +
                                      QString::number(attempts) + u", failed"_s,
                                  failure);
        if (attempt >= attempts)
            throw LocalErrorException(LocalError::unknown);
        QCoro::Task<> pause = self->m_delay->wait(kRetryPause);
        co_await std::move(pause);
    }
}

} // namespace vesparo
