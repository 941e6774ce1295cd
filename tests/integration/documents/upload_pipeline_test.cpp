#include "data/services/dio_exception.h"

#include "upload_fixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo::test {
namespace {

QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

bool isLocalErrorUnknown(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LocalErrorException &e) {
        return e.error() == LocalError::unknown;
    } catch (...) {
        return false;
    }
}

using UploadPipelineTest = UploadFixture;

// A file read from disk in 1 MiB ranges: a part each time more than 5,000,000 bytes are buffered (5 MiB
// with these ranges), progress reported before each part, every part PUT as plain text without the
// session's token, the completion listing the parts in order after 1 s, and the stored object
// byte-identical to the file.
TEST_F(UploadPipelineTest, FilesAreCutIntoPartsAndStoredByteForByte)
{
    struct Case {
        qint64 size;
        QList<qsizetype> parts;
        QList<double> progress; // uploading rows after the first one the queue makes
    };
    const Case cases[]{
        {0, {}, {1.0}},
        {3'500'000, {3'500'000}, {1.0, 1.0}},
        {5'000'000, {5'000'000}, {1.0, 1.0}},
        {12'000'000, {5'242'880, 5'242'880, 1'514'240}, {5'242'880 / 12e6, 10'485'760 / 12e6, 1.0, 1.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        service.journal().clear();
        delay->waits.clear();
        const QString name = u"scan-"_s + QString::number(c.size) + u".pdf"_s;
        const QByteArray content = patternBytes(c.size, int(c.size % 97));
        const auto u = upload(diskFile(name, content));

        QList<qsizetype> sizes;
        QJsonArray expectedParts;
        for (const auto &put : puts()) {
            sizes << put.body.size();
            EXPECT_EQ(put.header("Content-Type"), "text/plain");
            EXPECT_TRUE(put.header("Authorization").isEmpty());
            expectedParts.append(QJsonObject{{u"part_number"_s, sizes.size()}, {u"etag"_s, md5(put.body)}});
        }
        EXPECT_EQ(sizes, c.parts);
        EXPECT_EQ(presigns().size(), c.parts.size());
        ASSERT_EQ(completions().size(), 1);
        const QJsonObject completion = bodyOf(completions().first());
        EXPECT_EQ(completion[u"filename"_s].toString(), name);
        EXPECT_EQ(completion[u"parts"_s].toArray(), expectedParts);
        EXPECT_TRUE(completions().first().path.endsWith(u"/"_s + u->uploadId + u"/none"_s));
        EXPECT_EQ(delay->waits, (QList<std::chrono::milliseconds>{1s}));

        const auto progress = u->uploadingProgress();
        ASSERT_EQ(progress.size(), c.progress.size());
        for (qsizetype i = 0; i < progress.size(); ++i)
            EXPECT_NEAR(progress[i], c.progress[i], 1e-9) << i;
        EXPECT_EQ(u->last().status, FileUploadStatus::done);
        EXPECT_EQ(u->last().progress, 1.0);
        EXPECT_TRUE(u->last().needReloadFolder);
        EXPECT_EQ(u->last().delayedSec, 0);
        EXPECT_FALSE(u->last().fileId); // the documents' uploader does not ask for it
        for (const auto &row : u->rows) {
            EXPECT_EQ(row.uploadId, u->uploadId);
            EXPECT_EQ(row.filename, name);
            EXPECT_EQ(row.extension, u"pdf"_s);
            EXPECT_EQ(row.folderId, kFolder);
            EXPECT_EQ(row.size, c.size);
        }
        const auto *stored = storedFile(name);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->size, c.size);
        EXPECT_TRUE(local::UploadStore::contentOf(*stored) == content);
    }
}

TEST_F(UploadPipelineTest, ExactlyFiveMillionBytesInSmallChunksIsOnePart)
{
    const QByteArray content = patternBytes(5'000'000, 3);
    const auto u = upload(memoryFile(u"five.txt"_s, content, 65'536));
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(puts().first().body.size(), 5'000'000);
    EXPECT_EQ(u->last().status, FileUploadStatus::done);
}

// With chunks that do not add up to 5 MiB a part falls under the store's minimum: the completion is
// refused and the upload ends in an error row, never as done.
TEST_F(UploadPipelineTest, PartsUnderTheStoresMinimumFailTheUploadVisibly)
{
    const auto u = upload(memoryFile(u"small-chunks.pdf"_s, patternBytes(12'000'000), 100'000));
    EXPECT_EQ(puts().first().body.size(), 5'100'000);
    EXPECT_EQ(u->last().status, FileUploadStatus::error);
    EXPECT_EQ(u->last().progress, 0);
    EXPECT_FALSE(storedFile(u"small-chunks.pdf"_s));
}

// Each failure of a part costs an attempt with a fresh address, 3 s apart; the third failure ends the
// upload in an error row with `LocalError.unknown` and no completion. What went wrong goes to the error
// log, without the signed address.
TEST_F(UploadPipelineTest, PartFaultsAreRetriedThreeTimesThenReported)
{
    const QString presignPath = u"users/{uid}/file/s3/multipart/presign_url/*"_s;
    const QString putPath = u"storage/uploads/{id}/{part}"_s;
    struct Case {
        const char *name;
        std::function<void()> inject;
        bool stored;
        qsizetype attempts; // PUTs that reached the store
    };
    const std::vector<Case> cases{
        {"the address refused twice", [&] { fault(presignPath, 500, 2); }, true, 1},
        {"the put refused twice", [&] { fault(putPath, 500, 2); }, true, 3},
        {"an address answer without an address",
         [&] { fault(presignPath, 200, 1, R"({"status":"created","presigned_url":""})"); }, true, 1},
        {"an address answer that is not created",
         [&] { fault(presignPath, 200, 1, R"({"status":"pending","presigned_url":"http://x/y"})"); }, true,
         1},
        {"a dropped connection",
         [&] {
             local::Fault f;
             f.path = putPath;
             f.drop = true;
             f.count = 2; // Qt sends a request once more when its connection drops before any reply
             service.injectFault(f);
         },
         true, 3},
        {"a doubled entity tag",
         [&] {
             local::Fault f;
             f.path = putPath;
             f.etag = "duplicate";
             service.injectFault(f);
         },
         true, 2},
        {"the put refused three times", [&] { fault(putPath, 500, 3); }, false, 3},
        {"the address refused three times", [&] { fault(presignPath, 503, 3); }, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        service.journal().clear();
        errors.clear();
        delay->waits.clear();
        c.inject();
        const QString name = QString::fromLatin1(c.name).replace(u' ', u'-') + u".pdf"_s;
        const auto u = upload(memoryFile(name, patternBytes(3000)));
        EXPECT_EQ(puts().size(), c.attempts);
        const qsizetype retries = c.stored ? presigns().size() - 1 : 2;
        QList<std::chrono::milliseconds> waits(retries, 3s);
        if (c.stored)
            waits << 1s;
        EXPECT_EQ(delay->waits, waits);
        if (c.stored) {
            EXPECT_EQ(u->last().status, FileUploadStatus::done);
            EXPECT_TRUE(storedFile(name));
            EXPECT_EQ(presigns().size(), retries + 1);
        } else {
            EXPECT_EQ(presigns().size(), 3);
            EXPECT_EQ(u->last().status, FileUploadStatus::error);
            EXPECT_EQ(u->last().progress, 0);
            EXPECT_TRUE(isLocalErrorUnknown(u->last().error));
            EXPECT_TRUE(completions().isEmpty());
            for (const auto &row : u->rows)
                EXPECT_NE(row.status, FileUploadStatus::done);
            // One line per failed attempt and one for the upload.
            EXPECT_EQ(errors.size(), 4) << errors.join(u'\n').toStdString();
        }
        QStringList signatures;
        for (const auto &put : puts())
            signatures << QString::fromLatin1(put.query);
        // The part's PUT is logged, with its address's query masked.
        const QStringList logged = capture.lines + lines + errors;
        if (c.attempts > 0) {
            EXPECT_FALSE(logged.filter(u"storage/uploads/"_s).isEmpty());
        }
        for (const auto &line : logged) {
            EXPECT_FALSE(line.contains(u"X-Signature="_s)) << line.toStdString();
            for (const auto &query : signatures)
                EXPECT_FALSE(line.contains(query)) << line.toStdString();
        }
    }
}

// A part whose reply never comes is given up after the part's receive time-out (on the gateway's clock)
// and tried again.
TEST_F(UploadPipelineTest, AHangingPutTimesOutAndIsTriedAgain)
{
    local::Fault hang;
    hang.path = u"storage/uploads/{id}/{part}"_s;
    hang.delayMs = 3'600'000;
    service.injectFault(hang);
    const auto u = start(memoryFile(u"hang.pdf"_s, patternBytes(4000)));
    ASSERT_TRUE(waitUntil([&] { return puts().size() == 1; }));
    settle();
    clock->advance(std::chrono::seconds(10'801));
    ASSERT_TRUE(waitUntil([&] { return u->finished; }, std::chrono::seconds(20)));
    EXPECT_EQ(u->last().status, FileUploadStatus::done);
    EXPECT_EQ(puts().size(), 2);
    EXPECT_EQ(delay->waits, (QList<std::chrono::milliseconds>{3s, 1s}));
}

TEST_F(UploadPipelineTest, CompletionFaultsEndInAnErrorRow)
{
    const QString completePath = u"users/{uid}/folders/{folder}/file/s3/multipart/upload_id/*"_s;
    struct Case {
        const char *name;
        std::function<void()> inject;
        bool localUnknown; // else the request's own failure
    };
    const std::vector<Case> cases{
        {"an answer other than upserted",
         [&] { fault(completePath, 200, 1, R"({"status":"created","files":[]})"); }, true},
        {"a failed request", [&] { fault(completePath, 500); }, false},
        {"another part's entity tag, refused by the store",
         [&] {
             local::Fault f;
             f.path = u"storage/uploads/{id}/{part}"_s;
             f.etag = "wrong";
             service.injectFault(f);
         },
         false},
        {"a missing entity tag, refused by the store",
         [&] {
             local::Fault f;
             f.path = u"storage/uploads/{id}/{part}"_s;
             f.etag = "missing";
             service.injectFault(f);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.journal().clear();
        c.inject();
        const auto u = upload(memoryFile(u"complete.pdf"_s, patternBytes(2000)));
        EXPECT_EQ(completions().size(), 1);
        EXPECT_EQ(u->last().status, FileUploadStatus::error);
        EXPECT_EQ(isLocalErrorUnknown(u->last().error), c.localUnknown);
        if (!c.localUnknown) {
            try {
                std::rethrow_exception(u->last().error);
            } catch (const DioException &e) {
                EXPECT_EQ(e.type(), DioExceptionType::badResponse);
            } catch (...) {
                ADD_FAILURE() << "not the request's failure";
            }
        }
    }
    // The part with no tag was still listed, with an empty one.
    EXPECT_EQ(bodyOf(completions().first())[u"parts"_s][0][u"etag"_s].toString(), QString());
}

// The zip rule: the done row says when the contents show up, and the folder is read again only then.
// The source reports the size but yields a few bytes, so no gigabytes move for it.
TEST_F(UploadPipelineTest, StoredZipFilesReloadTheirFolderLater)
{
    struct Case {
        QString name;
        qint64 size;
        int delayed; // 0: not a zip by the rule
    };
    const Case cases[]{
        {u"a.zip"_s, 300'000'000, 20},    {u"b.zip"_s, 300'000'001, 40}, {u"c.zip"_s, 600'000'000, 40},
        {u"d.zip"_s, 600'000'001, 60},    {u"e.ZIP"_s, 300'000'000, 0},  {u"zip"_s, 10, 0},
        {u"f.zip.pdf"_s, 300'000'000, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        delay->waits.clear();
        PickedFile file{c.name, c.size, std::make_shared<MemoryChunkSource>(QByteArray("PK\x03\x04"), 4)};
        const auto u = upload(std::move(file));
        ASSERT_GE(u->rows.size(), 2);
        if (c.delayed == 0) {
            EXPECT_EQ(delay->waits, (QList<std::chrono::milliseconds>{1s}));
            EXPECT_EQ(u->last().status, FileUploadStatus::done);
            EXPECT_TRUE(u->last().needReloadFolder);
            continue;
        }
        EXPECT_TRUE(waitUntil([&] { return u->rows.last().needReloadFolder; }));
        EXPECT_EQ(delay->waits, (QList<std::chrono::milliseconds>{1s, std::chrono::seconds(c.delayed)}));
        const auto &waiting = u->rows[u->rows.size() - 2];
        EXPECT_EQ(waiting.status, FileUploadStatus::done);
        EXPECT_EQ(waiting.delayedSec, c.delayed);
        EXPECT_FALSE(waiting.needReloadFolder);
        EXPECT_EQ(u->last().status, FileUploadStatus::done);
        EXPECT_EQ(u->last().delayedSec, 0);
    }
}

// Sign-out closes the channel: an upload stops at its next step, reports nothing more and is never
// completed; a zip's later reload row is dropped.
TEST_F(UploadPipelineTest, AClosedChannelStopsTheUploadWithoutCompleting)
{
    delay->setHeld(true);
    {
        // Waiting before the completion.
        const auto u = start(memoryFile(u"before-complete.pdf"_s, patternBytes(1000)));
        ASSERT_TRUE(waitUntil([&] { return delay->pending() == 1; }));
        const auto rows = u->rows.size();
        u->channel->close();
        delay->release();
        ASSERT_TRUE(waitUntil([&] { return u->finished; }));
        EXPECT_TRUE(completions().isEmpty());
        EXPECT_EQ(u->rows.size(), rows);
    }
    {
        // Between two attempts at a part.
        fault(u"storage/uploads/{id}/{part}"_s, 500);
        const auto u = start(memoryFile(u"between-attempts.pdf"_s, patternBytes(1000)));
        ASSERT_TRUE(waitUntil([&] { return delay->pending() == 1; }));
        const auto presigned = presigns().size();
        u->channel->close();
        delay->release();
        ASSERT_TRUE(waitUntil([&] { return u->finished; }));
        EXPECT_EQ(presigns().size(), presigned);
        EXPECT_TRUE(completions().isEmpty());
    }
    {
        // While the part's address is on its way: the part is not put there.
        service.injectFault({.path = u"users/{uid}/file/s3/multipart/presign_url/*"_s, .delayMs = 300});
        const auto u = start(memoryFile(u"address-on-its-way.pdf"_s, patternBytes(1000)));
        const auto presigned = presigns().size();
        ASSERT_TRUE(waitUntil([&] { return presigns().size() > presigned; }));
        const auto put = puts().size();
        u->channel->close();
        ASSERT_TRUE(waitUntil([&] { return u->finished; }));
        EXPECT_EQ(puts().size(), put);
        EXPECT_TRUE(completions().isEmpty());
    }
    {
        // A zip waiting for its contents.
        const auto u = start(memoryFile(u"later.zip"_s, patternBytes(1000)));
        ASSERT_TRUE(waitUntil([&] { return delay->pending() == 1; }));
        delay->release(1s);
        ASSERT_TRUE(waitUntil([&] { return u->finished && delay->pending() == 1; }));
        EXPECT_EQ(u->last().delayedSec, 20);
        const auto rows = u->rows.size();
        u->channel->close();
        delay->release();
        settle();
        EXPECT_EQ(u->rows.size(), rows);
    }
}

TEST_F(UploadPipelineTest, AFileThatChangesWhileUploadingIsNotStored)
{
    const QString path = files.filePath(u"changing.pdf"_s);
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"cut short", [&] { QFile::resize(path, 6'000'000); }},
        {"rewritten in place at the same size",
         [&] {
             QFile rewritten(path);
             ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
             rewritten.write(patternBytes(7'000'000, 1));
             // As a later save would stamp it, also where the clock's steps are coarse.
             ASSERT_TRUE(rewritten.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                               QFileDevice::FileModificationTime));
         }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        service.journal().clear();
        PickedFile file = diskFile(u"changing.pdf"_s, patternBytes(7'000'000));
        change();
        const auto u = upload(std::move(file));
        ASSERT_EQ(u->last().status, FileUploadStatus::error);
        EXPECT_TRUE(completions().isEmpty());
        try {
            std::rethrow_exception(u->last().error);
        } catch (const MessageError &e) {
            EXPECT_EQ(e.text(), FileRangeReader::changedText(u"changing.pdf"_s));
        } catch (...) {
            ADD_FAILURE();
        }
    }
}

TEST_F(UploadPipelineTest, NobodySignedInSendsNothing)
{
    await(provider->logout());
    service.journal().clear();
    EXPECT_FALSE(await(repository->acquireUploadId(u"a.pdf"_s)));
    auto u = std::make_shared<std::vector<FileUploadEntity>>();
    auto channel =
        std::make_shared<UploadProgressChannel>([u](const FileUploadEntity &row) { u->push_back(row); });
    await(repository->multipartUpload(QDateTime::currentDateTime(), memoryFile(u"a.pdf"_s, "abc"), channel,
                                      kFolder, u"up-1"_s, u"uploads/up-1"_s));
    ASSERT_EQ(u->size(), 1u);
    EXPECT_EQ(u->front().status, FileUploadStatus::error);
    EXPECT_TRUE(service.journal().requests().isEmpty());
}

} // namespace
} // namespace vesparo::test
