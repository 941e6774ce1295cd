/*
 * Test support for running multipart uploads against the demo service and checking what was sent,
 * reported, stored and logged. A test builds a picked file from memory or disk and starts an
 * upload; the repository reports through a channel whose callback gathers rows in a shared record,
 * while the service's journal keeps the requests. The recording delay is shared with the
 * repository, so a test can read its waits or hold them. Journal and delay gather across uploads,
 * so a test that runs several clears them in between.
 */
#pragma once

#include "core/message_error.h"
#include "data/datasources/local/file_range_reader.h"
#include "data/repositories/file_upload_repository.h"
#include "documents/upload_store.h"
#include "domain/enums/local_error.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/recording_delay.h"
#include "support/session_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace vesparo::test {

// Every line the program writes while a test runs: the log service's entries and Qt's own messages.
class LogCapture {
public:
    LogCapture()
    {
        s_current = this;
        // A Qt message handler is a plain function pointer, so the lambda cannot capture and
        // reaches the object through the static pointer. Only one capture may live at a time.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (s_current)
                s_current->lines << text;
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;

private:
    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

inline QByteArray patternBytes(qsizetype size, int seed = 0)
{
    QByteArray out(size, Qt::Uninitialized);
    // The i / 509 term breaks the 256-byte cycle of i * 13: with seed 0, byte 256 is 0 like byte
    // 0, but byte 512 is 1. Swapped or shifted blocks therefore show up in a comparison.
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char((i * 13 + seed * 101 + i / 509) & 0xFF);
    return out;
}

// The demo user signed in against the demo seed, with the documents' uploader over the real gateway; its
// waits are written down and end at once unless a test holds them.
class UploadFixture : public SessionFixture {
protected:
    static inline const QString kFolder = QStringLiteral("folder-carter-medical");

    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        // Drops the requests made by signing in, so tests count only their own.
        service.journal().clear();
        service.store().uploads().setProcessingDelay(std::chrono::hours(1));
        repository = std::make_shared<FileUploadRepository>(api, provider, log, clock, delay);
    }

    // The rows of one upload, as the channel delivered them.
    struct Upload {
        QString uploadId;
        QList<FileUploadEntity> rows;
        std::shared_ptr<UploadProgressChannel> channel;
        // Set when the upload coroutine returns; a zip's later reload row can still arrive after
        // that.
        bool finished = false;

        // Needs at least one row.
        const FileUploadEntity &last() const { return rows.last(); }
        QList<double> uploadingProgress() const
        {
            QList<double> out;
            for (const auto &row : rows) {
                if (row.status == FileUploadStatus::uploading)
                    out << row.progress;
            }
            return out;
        }
    };

    // Opens an upload and starts it without waiting; the rows collect in the returned record.
    std::shared_ptr<Upload> start(PickedFile file, const QString &folderId = kFolder)
    {
        auto upload = std::make_shared<Upload>();
        const auto opened = await(repository->acquireUploadId(file.name));
        EXPECT_TRUE(opened && opened->uploadId && opened->uploadPath);
        // EXPECT_TRUE does not stop the test, so this guards the dereferences below; the record
        // returned has no rows and never finishes.
        if (!opened || !opened->uploadId || !opened->uploadPath)
            return upload;
        upload->uploadId = *opened->uploadId;
        // The record owns the channel and the channel owns the callback, so a strong pointer here
        // would keep all of them alive forever.
        std::weak_ptr<Upload> weak = upload;
        upload->channel = std::make_shared<UploadProgressChannel>([weak](const FileUploadEntity &row) {
            if (auto u = weak.lock())
                u->rows << row;
        });
        run(repository, std::move(file), upload, folderId, *opened->uploadId, *opened->uploadPath);
        return upload;
    }
    // Uploads and waits until the upload has ended.
    std::shared_ptr<Upload> upload(PickedFile file, const QString &folderId = kFolder)
    {
        auto u = start(std::move(file), folderId);
        EXPECT_TRUE(waitUntil([&] { return u->finished; }, std::chrono::seconds(30)));
        return u;
    }

    // The chunk size decides where parts are cut: with 100,000-byte chunks, 50 make exactly
    // 5,000,000, which is not yet over the limit, so the first part closes at 5,100,000.
    static PickedFile memoryFile(const QString &name, QByteArray content, qsizetype chunk = 1'048'576)
    {
        // Read before the content is moved away.
        const qint64 size = content.size();
        return PickedFile{name, size, std::make_shared<MemoryChunkSource>(std::move(content), chunk)};
    }
    PickedFile diskFile(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // A full disk would otherwise pass as a shorter file.
        EXPECT_EQ(file.write(content), content.size());
        EXPECT_TRUE(file.flush()) << file.errorString().toStdString();
        file.close();
        // Picked only after the content is complete, since a file changed after picking ends its
        // upload in an error.
        return FileRangeReader::pickedFile(path);
    }

    QList<local::ReceivedRequest> puts() const
    {
        // Puts answered by an injected fault count too.
        return service.journal().matching(QStringLiteral("storage/uploads/{id}/{part}"), "PUT");
    }
    QList<local::ReceivedRequest> presigns() const
    {
        return service.journal().matching(QStringLiteral("users/{uid}/file/s3/multipart/presign_url/*"),
                                          "GET");
    }
    QList<local::ReceivedRequest> completions() const
    {
        return service.journal().matching(
            QStringLiteral("users/{uid}/folders/{folder}/file/s3/multipart/upload_id/*"), "POST");
    }
    // The stored file of a completed upload.
    const local::FileRecord *storedFile(const QString &name)
    {
        // The loop runs to the end, so the last file of that name wins; null means none was
        // stored.
        const local::FileRecord *found = nullptr;
        for (const auto &f : std::as_const(service.store()).data().files) {
            if (f.name == name)
                found = &f;
        }
        return found;
    }
    // The fault hits the next `count` matching requests: with 500 and 2, a part is put three times
    // and the third succeeds.
    void fault(const QString &path, int status, int count = 1, const QByteArray &body = {})
    {
        local::Fault f;
        f.path = path;
        f.status = status;
        f.count = count;
        f.body = body;
        service.injectFault(f);
    }

    std::shared_ptr<RecordingDelay> delay = std::make_shared<RecordingDelay>();
    std::shared_ptr<FileUploadRepository> repository;
    QTemporaryDir files;

private:
    // Parameters are taken by value because the coroutine outlives the call in start(); references
    // would dangle after its first suspension.
    static QCoro::Task<> run(std::shared_ptr<FileUploadRepository> repository, PickedFile file,
                             std::shared_ptr<Upload> upload, QString folderId, QString uploadId, QString path)
    {
        QCoro::Task<> running = repository->multipartUpload(QDateTime::currentDateTime(), std::move(file),
                                                            upload->channel, folderId, uploadId, path);
        co_await std::move(running);
        upload->finished = true;
    }
};

} // namespace vesparo::test
