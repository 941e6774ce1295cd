/*
 * Checks the rules of a row in the upload list: how the extension is taken from a name, how
 * progress is computed from byte counts, which fields decide equality, and how the row is written
 * as JSON. The first two are static functions tried with tables of edge cases. The other two build
 * a row field by field, with fixed times so that the output is repeatable.
 */
#include "domain/entities/file_upload/file_upload_entity.h"
#include "domain/enums/local_error.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(FileUploadEntity, ExtensionIsWhatFollowsTheLastDotWithItsCase)
{
    // A name with no dot is returned whole, as with README, so callers cannot take a non-empty
    // result as proof of an extension. A trailing dot gives empty text.
    const std::vector<std::pair<QString, QString>> cases{
        {u"scan.PDF"_s, u"PDF"_s},    {u"records.2024.tar.gz"_s, u"gz"_s}, {u"README"_s, u"README"_s},
        {u"archive.zip"_s, u"zip"_s}, {u"trailing."_s, QString()},         {u".hidden"_s, u"hidden"_s},
    };
    for (const auto &[name, extension] : cases)
        EXPECT_EQ(FileUploadEntity::extensionOf(name), extension) << name.toStdString();
}

// Bytes ÷ size is clamped: an empty file would otherwise give NaN or infinity, whose conversion for the
// percentage is undefined.
TEST(FileUploadEntity, ProgressStaysWithinZeroAndOne)
{
    struct Case {
        qint64 sent, size;
        double progress;
    };
    // A size of zero or less counts as finished, so 0 of 0 is 1.0 and so is 3 of -10. Otherwise
    // the quotient is limited: 15 of 10 would be 1.5 and becomes 1.0, and -3 of 10 becomes 0.0.
    const Case cases[]{{0, 0, 1.0},   {5, 0, 1.0},   {0, 10, 0.0},
                       {5, 10, 0.5},  {10, 10, 1.0}, {15, 10, 1.0},
                       {-3, 10, 0.0}, {3, -10, 1.0}, {5'242'880, 12'000'000, 5'242'880 / 12'000'000.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(FileUploadEntity::progressOf(c.sent, c.size), c.progress) << c.sent << "/" << c.size;
}

TEST(FileUploadEntity, RowsOfOneUploadAreEqualByStatusAndProgressOnly)
{
    FileUploadEntity a;
    a.uploadId = u"up-1"_s;
    a.status = FileUploadStatus::done;
    a.progress = 1;
    a.delayedSec = 20;
    a.updateTime = QDateTime::fromMSecsSinceEpoch(1000);
    FileUploadEntity b = a;
    // These three changes do not affect equality or the hash, so code that uses == to detect an
    // update will not notice them.
    b.delayedSec = 0;
    b.needReloadFolder = true;
    b.updateTime = QDateTime::fromMSecsSinceEpoch(21000);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.progress = 0.5;
    EXPECT_NE(a, b);
    // Copying again undoes the progress change, which leaves the upload id as the sole difference.
    b = a;
    b.uploadId = u"up-2"_s;
    EXPECT_NE(a, b);
}

TEST(FileUploadEntity, MapFormListsTheFieldsInOrder)
{
    FileUploadEntity row;
    row.uploadId = u"up-1"_s;
    row.filename = u"scan.PDF"_s;
    row.extension = u"PDF"_s;
    row.folderId = u"folder-1"_s;
    row.size = 12;
    row.status = FileUploadStatus::error;
    row.progress = 0;
    row.createdTime = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    row.updateTime = QDateTime::fromMSecsSinceEpoch(1'700'000'001'999);
    // The error is held as an exception pointer and appears in the output as its text,
    // "LocalError.unknown".
    row.error = std::make_exception_ptr(LocalErrorException(LocalError::unknown));
    // Times are written as milliseconds since the epoch, and the file id, not set here, is written
    // as null.
    EXPECT_EQ(
        row.toJson(),
        R"({"upload_id":"up-1","filename":"scan.PDF","extension":"PDF","folder_id":"folder-1","size":12,)"
        R"("status":"error","progress":0,"created_time":1700000000123,"update_time":1700000001999,)"
        R"("need_reload_folder":false,"delayed_sec":0,"error":"LocalError.unknown","file_id":null})");
    EXPECT_TRUE(row.toString().startsWith(u"FileUploadEntity(uploadId: up-1"_s))
        << row.toString().toStdString();
    EXPECT_TRUE(row.toString().contains(u"status: FileUploadStatus.error"_s));
}

} // namespace
} // namespace vesparo
