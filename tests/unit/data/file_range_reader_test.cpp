#include "core/message_error.h"
#include "data/datasources/local/file_range_reader.h"

#include "support/test_support.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 7) & 0xFF);
    return bytes;
}

class FileRangeReaderTest : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Every chunk until the end, or the failure's text.
    static std::pair<QList<QByteArray>, QString> readAll(ChunkSource &source)
    {
        QList<QByteArray> chunks;
        try {
            for (;;) {
                QByteArray chunk = test::await(source.next());
                if (chunk.isEmpty())
                    return {chunks, {}};
                chunks << chunk;
            }
        } catch (const MessageError &e) {
            return {chunks, e.text()};
        }
    }

    QTemporaryDir dir;
};

TEST_F(FileRangeReaderTest, DeliversTheFileInOrderedRangesOfOneMebibyte)
{
    const QByteArray bytes = pattern(3'500'000);
    const PickedFile picked = FileRangeReader::pickedFile(write(u"scan 1.pdf"_s, bytes));
    EXPECT_EQ(picked.name, u"scan 1.pdf"_s);
    EXPECT_EQ(picked.size, 3'500'000);
    const auto [chunks, error] = readAll(*picked.stream);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QList<qsizetype> sizes;
    for (const auto &chunk : chunks)
        sizes << chunk.size();
    EXPECT_EQ(sizes, (QList<qsizetype>{1'048'576, 1'048'576, 1'048'576, 354'272}));
    EXPECT_EQ(chunks.join(), bytes);
}

// The uploader puts a part together by reading each range straight into the part's buffer: the bytes
// already there stay, each range lands after them, and the end leaves the buffer as it was.
TEST_F(FileRangeReaderTest, AppendsEachRangeAfterTheBytesAlreadyBuffered)
{
    const QByteArray bytes = pattern(2'500'000);
    const PickedFile picked = FileRangeReader::pickedFile(write(u"scan 2.pdf"_s, bytes));
    QByteArray buffer("head");
    buffer.reserve(4 + bytes.size());
    QList<qsizetype> sizes;
    for (;;) {
        const qsizetype before = buffer.size();
        buffer = test::await(picked.stream->appendNext(std::move(buffer)));
        if (buffer.size() == before)
            break;
        sizes << buffer.size() - before;
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{1'048'576, 1'048'576, 402'848}));
    EXPECT_EQ(buffer, QByteArray("head") + bytes);

    // After cancelling, a read gives the buffer back untouched.
    picked.stream->cancel();
    EXPECT_EQ(test::await(picked.stream->appendNext(QByteArray("kept"))), QByteArray("kept"));
}

TEST_F(FileRangeReaderTest, AnEmptyFileYieldsNoChunk)
{
    const PickedFile picked = FileRangeReader::pickedFile(write(u"empty.txt"_s, {}));
    EXPECT_EQ(picked.size, 0);
    const auto [chunks, error] = readAll(*picked.stream);
    EXPECT_TRUE(chunks.isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

// The service would otherwise store a file of another size than the one the user picked and was told of.
TEST_F(FileRangeReaderTest, AFileThatChangesWhileItIsReadFails)
{
    const QString path = write(u"notes.txt"_s, pattern(2'500'000));
    {
        // Cut short after it was picked.
        const PickedFile picked = FileRangeReader::pickedFile(path);
        QFile::resize(path, 1'500'000);
        const auto [chunks, error] = readAll(*picked.stream);
        EXPECT_TRUE(chunks.isEmpty());
        EXPECT_EQ(error, FileRangeReader::changedText(u"notes.txt"_s));
    }
    {
        // Grown while it was read: the picked length is read, then the difference shows.
        const PickedFile picked = FileRangeReader::pickedFile(path);
        EXPECT_EQ(test::await(picked.stream->next()).size(), 1'048'576);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("more");
        file.close();
        const auto [chunks, error] = readAll(*picked.stream);
        EXPECT_EQ(chunks.size(), 1);
        EXPECT_EQ(error, FileRangeReader::changedText(u"notes.txt"_s));
    }
}

// A rewrite in place at the same size would otherwise be stored as a mix of both versions.
TEST_F(FileRangeReaderTest, AFileRewrittenAtTheSameSizeFails)
{
    const QString path = write(u"scan.pdf"_s, pattern(2'500'000));
    const auto rewrite = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(2'500'000, 'x'));
        file.close();
        // File systems with coarse times could keep the old one: make the new version's time plainly new.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    };
    const auto pickedAYearAgo = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addYears(-1), QFileDevice::FileModificationTime));
        file.close();
        return FileRangeReader::pickedFile(path);
    };
    {
        // Before reading starts.
        const PickedFile picked = pickedAYearAgo();
        rewrite();
        const auto [chunks, error] = readAll(*picked.stream);
        EXPECT_TRUE(chunks.isEmpty());
        EXPECT_EQ(error, FileRangeReader::changedText(u"scan.pdf"_s));
    }
    {
        // Between two ranges: the end of the read finds it.
        const PickedFile picked = pickedAYearAgo();
        EXPECT_EQ(test::await(picked.stream->next()).size(), 1'048'576);
        rewrite();
        const auto [chunks, error] = readAll(*picked.stream);
        EXPECT_EQ(chunks.size(), 2);
        EXPECT_EQ(error, FileRangeReader::changedText(u"scan.pdf"_s));
    }
    {
        // Untouched, it reads whole.
        const PickedFile picked = pickedAYearAgo();
        const auto [chunks, error] = readAll(*picked.stream);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(chunks.join(), QByteArray(2'500'000, 'x'));
    }
}

TEST_F(FileRangeReaderTest, NamesComeFromTheFileNotThePath)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"Client Smith/Medical"_s));
    const QString path = dir.filePath(u"Client Smith/Medical/report.docx"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_EQ(FileRangeReader::pickedFile(path).name, u"report.docx"_s);
}

TEST_F(FileRangeReaderTest, WhatIsNotAReadableFileIsRefusedWhenPicked)
{
    EXPECT_THROW(FileRangeReader::pickedFile(dir.filePath(u"missing.pdf"_s)), MessageError);
    EXPECT_THROW(FileRangeReader::pickedFile(dir.path()), MessageError);
}

TEST_F(FileRangeReaderTest, ACancelledReaderEnds)
{
    const PickedFile picked = FileRangeReader::pickedFile(write(u"a.pdf"_s, pattern(3'000'000)));
    EXPECT_EQ(test::await(picked.stream->next()).size(), 1'048'576);
    picked.stream->cancel();
    EXPECT_TRUE(test::await(picked.stream->next()).isEmpty());
}

TEST(MemoryChunkSource, HandsOutChunksOfTheChosenSize)
{
    MemoryChunkSource source(QByteArray(10, 'x'), 4);
    QList<qsizetype> sizes;
    for (QByteArray chunk = test::await(source.next()); !chunk.isEmpty(); chunk = test::await(source.next()))
        sizes << chunk.size();
    EXPECT_EQ(sizes, (QList<qsizetype>{4, 4, 2}));
}

} // namespace
} // namespace vesparo
