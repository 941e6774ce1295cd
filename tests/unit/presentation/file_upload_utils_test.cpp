/*
 * Checks which files an upload accepts and how its progress reads. checkFiles() first sorts paths
 * by extension, then asks the given callback for the sizes of those it keeps and compares their
 * total with the limit. The callback lets the tests state sizes without files on disk. Percent
 * texts are rounded down, and values that are not finite read as 0%.
 */
#include "presentation/file_upload/file_upload_list_model.h"
#include "presentation/file_upload/file_upload_utils.h"

#include <QHash>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using Outcome = FileUploadUtils::DropCheck::Outcome;

// The part after the last dot counts, so "a.tar.ZIP" is a zip. A name without a dot and one that
// ends in a dot both have no extension.
TEST(FileUploadUtils, ExtensionsAreComparedTrimmedAndLowerCased)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"Scan.PDF"_s, u"pdf"_s}, {u"notes.txt "_s, u"txt"_s}, {u"a.tar.ZIP"_s, u"zip"_s},
        {u"README"_s, QString()},  {QString(), QString()},      {u"x."_s, QString()},
    };
    for (const auto &[name, extension] : cases)
        EXPECT_EQ(FileUploadUtils::extensionOf(name), extension) << name.toStdString();
}

TEST(FileUploadUtils, ADropKeepsTheAcceptedKindsAndStopsAtTwoBillionBytes)
{
    struct Case {
        const char *name;
        QHash<QString, qint64> files; // path -> size, in drop order by path
        // QHash has no fixed order, so the order of the drop is listed here and the hash just
        // answers for sizes.
        QStringList order;
        Outcome outcome;
        QStringList kept;
    };
    const QString big = u"/home/u/big.pdf"_s;
    // The limit applies to the sum and includes its end: 1,999,999,000 + 1,000 is accepted, one
    // byte more is not, and then no file is kept, not even those that would fit. In the last row
    // adding both sizes would overflow qint64, so the total has to be checked without forming that
    // sum. An unsupported file does not spoil a drop that also holds a supported one. Kept paths
    // come back unchanged, including a trailing blank.
    const std::vector<Case> cases{
        {"upper-case PDF kept, executable left out",
         {{u"/home/u/Scan.PDF"_s, 10}, {u"/home/u/setup.exe"_s, 10}},
         {u"/home/u/Scan.PDF"_s, u"/home/u/setup.exe"_s},
         Outcome::accepted,
         {u"/home/u/Scan.PDF"_s}},
        {"only images",
         {{u"/home/u/a.png"_s, 1}, {u"/home/u/b.jpg"_s, 1}},
         {u"/home/u/a.png"_s, u"/home/u/b.jpg"_s},
         Outcome::unsupportedType,
         {}},
        {"a name without a dot",
         {{u"/home/u/Makefile"_s, 1}},
         {u"/home/u/Makefile"_s},
         Outcome::unsupportedType,
         {}},
        {"an extension ending in a blank",
         {{u"/home/u/a.pdf "_s, 1}},
         {u"/home/u/a.pdf "_s},
         Outcome::accepted,
         {u"/home/u/a.pdf "_s}},
        {"exactly two billion bytes",
         {{big, 1'999'999'000}, {u"/home/u/c.txt"_s, 1'000}},
         {big, u"/home/u/c.txt"_s},
         Outcome::accepted,
         {big, u"/home/u/c.txt"_s}},
        {"one byte more, even though each file fits alone",
         {{big, 1'999'999'000}, {u"/home/u/c.txt"_s, 1'001}},
         {big, u"/home/u/c.txt"_s},
         Outcome::tooLarge,
         {}},
        {"sizes that would overflow a sum",
         {{big, std::numeric_limits<qint64>::max()},
          {u"/home/u/c.txt"_s, std::numeric_limits<qint64>::max()}},
         {big, u"/home/u/c.txt"_s},
         Outcome::tooLarge,
         {}},
    };
    for (const auto &c : cases) {
        QStringList sized;
        const auto check = FileUploadUtils::checkFiles(c.order, FileUploadUtils::documentExtensions(),
                                                       [&](const QString &path) {
                                                           // Notes each path whose size is asked for, to be
                                                           // compared with the accepted extensions below.
                                                           sized << path;
                                                           return c.files.value(path);
                                                       });
        EXPECT_EQ(check.outcome, c.outcome) << c.name;
        EXPECT_EQ(check.kept, c.kept) << c.name;
        // Only kept files are looked at on disk.
        for (const auto &path : sized)
            EXPECT_TRUE(FileUploadUtils::documentExtensions().contains(FileUploadUtils::extensionOf(path)))
                << c.name;
    }
}

TEST(FileUploadUtils, TheFirstReportTakesNoArchives)
{
    // The size of 1 is far below the limit, so the type alone decides the outcome.
    const auto check = FileUploadUtils::checkFiles({u"/a/b.zip"_s}, FileUploadUtils::firstReportExtensions(),
                                                   [](const QString &) { return qint64(1); });
    EXPECT_EQ(check.outcome, Outcome::unsupportedType);
    EXPECT_EQ(FileUploadUtils::kindsText(FileUploadUtils::documentExtensions()),
              u"PDF, DOC, DOCX, TXT, ZIP, TIF, TIFF"_s);
}

TEST(FileUploadListModel, PercentIsTheWholeNumberBelow)
{
    // Rounding down keeps "100%" for a finished upload: 0.999 gives 99.9 and reads "99%".
    EXPECT_EQ(FileUploadListModel::percentText(0.437), u"43%"_s);
    EXPECT_EQ(FileUploadListModel::percentText(0.999), u"99%"_s);
    EXPECT_EQ(FileUploadListModel::percentText(1.0), u"100%"_s);
    // Converting NaN or infinity to a whole number is undefined in C++, so these values need a
    // case of their own before the conversion.
    EXPECT_EQ(FileUploadListModel::percentText(std::numeric_limits<double>::quiet_NaN()), u"0%"_s);
    EXPECT_EQ(FileUploadListModel::percentText(std::numeric_limits<double>::infinity()), u"0%"_s);
}

} // namespace
} // namespace vesparo
