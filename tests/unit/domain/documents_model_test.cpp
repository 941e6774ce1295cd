/*
 * Checks file and folder entries from the wire to the sorted list. JSON is converted strictly for
 * dates and with defaults for absent fields, then files and folders are wrapped in DocumentEntity
 * so that one list can hold both. The ordering tests build entries directly with the file and
 * folder helpers, sort them by each key in both directions and compare ids. The last test follows
 * how repeated choices of a sort key change the sorting state.
 */
#include "core/iso8601.h"
#include "data/models/response/file_response/file_response.h"
#include "data/models/response/folder_response/folder_response.h"
#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/document_order.h"
#include "domain/entities/documents/file_selection.h"

#include "../data/record_test_support.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

FileEntity fileOf(const char *json) { return FileEntity::fromResponse(FileResponse::fromMap(obj(json))); }
FolderEntity folderOf(const char *json)
{
    return FolderEntity::fromResponse(FolderResponse::fromMap(obj(json)));
}

// Gives each ordering case just the values a sort key looks at. The creation time is in UTC
// milliseconds and may be negative, meaning before 1970.
FileEntity file(const QString &id, const QString &name, QList<QString> labels = {}, qint64 createdMs = 0)
{
    FileEntity f;
    f.id = id;
    f.name = name;
    f.labels = std::move(labels);
    f.dateCreated = QDateTime::fromMSecsSinceEpoch(createdMs, Qt::UTC);
    return f;
}

// The id doubles as the name and the dates are left at their defaults, so a result shows where
// folders land without any sort value set on purpose.
FolderEntity folder(const QString &id)
{
    FolderEntity f;
    f.id = id;
    f.name = id;
    return f;
}

// Reduces a sorted list to its ids, so a failed comparison prints a readable order.
QStringList idsOf(const QList<DocumentEntity> &entries)
{
    QStringList ids;
    for (const auto &entry : entries)
        ids << entry.id();
    return ids;
}

// Sets the direction of all three keys alike, so a case cannot pass by reading the direction of a
// key other than the chosen one.
FileListSorting sortedBy(FileListSortingType key, bool ascending)
{
    auto sorting = FileListSorting::defaultSorting();
    sorting.fileListSortingType = key;
    sorting.nameSortingType = ascending ? TextSortingType::asc : TextSortingType::dsc;
    sorting.dateSortingType = ascending ? DateSortingType::asc : DateSortingType::dsc;
    sorting.labelSortingType = ascending ? LabelSortingType::asc : LabelSortingType::dsc;
    return sorting;
}

TEST(DocumentsModel, EntryDatesFollowTheWireRule)
{
    // Missing: the epoch, which sorts first by date.
    const auto undated = fileOf(R"({"id": "f"})");
    EXPECT_EQ(undated.dateCreated, QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(undated.dateUpdated.toMSecsSinceEpoch(), 0);

    // A zone makes an instant, kept in UTC; no zone is local time.
    const auto zoned = folderOf(R"({"date_created": "2024-02-05T16:30:00+02:00",
                                    "date_updated": "2024-02-05T14:30:00.250Z"})");
    // 16:30 at +02:00 is the instant 14:30 UTC.
    EXPECT_EQ(zoned.dateCreated, QDateTime(QDate(2024, 2, 5), QTime(14, 30), QTimeZone::utc()));
    EXPECT_EQ(zoned.dateCreated.timeSpec(), Qt::UTC);
    EXPECT_EQ(zoned.dateUpdated, QDateTime(QDate(2024, 2, 5), QTime(14, 30, 0, 250), QTimeZone::utc()));
    const auto local = fileOf(R"({"date_created": "2024-02-05T14:30:00"})");
    EXPECT_EQ(local.dateCreated, QDateTime(QDate(2024, 2, 5), QTime(14, 30), Qt::LocalTime));
    // QDateTime equality compares instants, so on a machine running in UTC the line above could
    // not tell local time from UTC. The kind is checked separately.
    EXPECT_EQ(local.dateCreated.timeSpec(), Qt::LocalTime);

    // A date that does not parse fails the whole conversion.
    EXPECT_THROW(fileOf(R"({"date_updated": "5 Feb 2024"})"), iso8601::FormatError);
    // Empty text is not the same as a missing date: it throws, while an absent date becomes the
    // epoch.
    EXPECT_THROW(folderOf(R"({"date_created": ""})"), iso8601::FormatError);
}

TEST(DocumentsModel, ConversionFillsDefaultsAndOrdersLabels)
{
    const auto f = fileOf(R"({"labels": ["beta", "Alpha", "gamma", "alpha"], "size": 5000000000.7,
                              "permission": "read", "file_token": "secret", "source_file": "https://s/f?sig=1"})");
    // Labels are sorted during conversion, and spellings that differ in case are both kept.
    // Sorting by label depends on this, since it looks at the first label.
    EXPECT_EQ(f.labels, (QList<QString>{u"Alpha"_s, u"alpha"_s, u"beta"_s, u"gamma"_s}));
    // The size is above the 32-bit range, so it needs a 64-bit integer, and its fraction .7 is
    // dropped.
    EXPECT_EQ(f.size, 5'000'000'000);
    EXPECT_EQ(f.permission, u"read"_s);
    EXPECT_EQ(f.id, QString());
    EXPECT_FALSE(f.active);
    EXPECT_EQ(f.numOfPages, 0);
    // A folder's missing permission stays unset and is written as null below, unlike the id or
    // name, which become empty text.
    EXPECT_FALSE(FolderEntity::fromResponse({}).permission);
    // The token and the signed query stay out of text forms.
    EXPECT_FALSE(f.toString().contains(u"secret"_s));
    EXPECT_FALSE(f.toString().contains(u"sig=1"_s));

    EXPECT_EQ(
        DocumentEntity(folderOf(R"({"id": "d1", "active": true, "date_created": "2024-01-01T00:00:00Z"})"))
            .toJson(),
        R"({"id":"d1","active":true,"date_created":"2024-01-01T00:00:00.000Z",)"
        R"("date_updated":"1970-01-01T00:00:00.000Z","name":"","owner_id":"","parent_id":"",)"
        R"("permission":null})");
    EXPECT_EQ(DocumentEntity(file(u"x"_s, u"x"_s)), DocumentEntity(file(u"x"_s, u"x"_s)));
    // Id and name are the same on both sides, so the difference has to come from the kind of
    // entry.
    EXPECT_NE(DocumentEntity(file(u"x"_s, u"x"_s)), DocumentEntity(folder(u"x"_s)));

    const auto chosen = FileSelection::fromFileEntity(f);
    EXPECT_FALSE(chosen.selectedByMention);
    // The second argument marks a file picked by mention; leaving it out, as above, means false.
    EXPECT_EQ(FileSelection::fromFileEntity(file(u"f1"_s, u"a.pdf"_s), true).toJson(),
              R"({"id":"f1","name":"a.pdf","selected_by_mention":true})");
}

// Folders come before files in each expected order and stay as listed, d2 then d1, whatever the
// key or direction.
TEST(DocumentsModel, OrderingRule)
{
    // Listing order: files first, then folders, as the service lists them.
    const QList<DocumentEntity> listing{
        file(u"b"_s, u"beta.pdf"_s, {u"b"_s}, 3000),
        file(u"A"_s, u"Alpha.pdf"_s, {u"A"_s}, 1000),
        file(u"none"_s, u"ALPHA.pdf"_s, {}, 2000),
        file(u"none2"_s, u"gamma.pdf"_s, {}, 2000),
        file(u"early"_s, u"Z.pdf"_s, {u"a"_s, u"z"_s}, -5),
        DocumentEntity(folder(u"d2"_s)),
        DocumentEntity(folder(u"d1"_s)),
    };
    // The why text is printed on failure and names the rule that was broken.
    struct Case {
        FileListSorting sorting;
        QStringList expected;
        const char *why;
    };
    // By date the files order as -5, 1000, 2000, 2000, 3000. Descending is not the ascending list
    // reversed: none stays ahead of none2 because equal entries keep their listing order, so the
    // sort must be stable and must swap the comparison, not the result. By label, A and early tie
    // on "A" and "a", so A comes first in both directions, and the unlabelled files move from the
    // front to the back.
    const std::vector<Case> cases{
        {sortedBy(FileListSortingType::date, true),
         {u"d2"_s, u"d1"_s, u"early"_s, u"A"_s, u"none"_s, u"none2"_s, u"b"_s},
         "date ascending: earlier first, equal instants keep the listing's order"},
        {sortedBy(FileListSortingType::date, false),
         {u"d2"_s, u"d1"_s, u"b"_s, u"none"_s, u"none2"_s, u"A"_s, u"early"_s},
         "date descending"},
        {sortedBy(FileListSortingType::name, true),
         {u"d2"_s, u"d1"_s, u"A"_s, u"none"_s, u"b"_s, u"none2"_s, u"early"_s},
         "names that differ only in case compare equal"},
        {sortedBy(FileListSortingType::name, false),
         {u"d2"_s, u"d1"_s, u"early"_s, u"none2"_s, u"b"_s, u"A"_s, u"none"_s},
         "name descending"},
        {sortedBy(FileListSortingType::label, true),
         {u"d2"_s, u"d1"_s, u"none"_s, u"none2"_s, u"A"_s, u"early"_s, u"b"_s},
         "unlabelled first, then by first label with case ignored"},
        {sortedBy(FileListSortingType::label, false),
         {u"d2"_s, u"d1"_s, u"b"_s, u"A"_s, u"early"_s, u"none"_s, u"none2"_s},
         "labelled by first label descending, unlabelled last"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(sortDocuments(listing, c.sorting)), c.expected) << c.why;
}

TEST(DocumentsModel, ChoosingASortKeyFlipsOnlyTheActiveOne)
{
    auto sorting = FileListSorting::defaultSorting();
    EXPECT_EQ(sorting.fileListSortingType, FileListSortingType::date);
    EXPECT_TRUE(sorting.ascending());
    // The steps run on one sorting object, so each expected value builds on the one before. The
    // first choice of name only makes it active; the second flips it to descending. Going to date
    // and label leaves that direction alone, and the final return to name finds it still
    // descending.
    const std::vector<std::pair<FileListSortingType, FileListSorting>> steps{
        {FileListSortingType::name,
         {FileListSortingType::name, TextSortingType::asc, DateSortingType::asc, LabelSortingType::asc}},
        {FileListSortingType::name,
         {FileListSortingType::name, TextSortingType::dsc, DateSortingType::asc, LabelSortingType::asc}},
        {FileListSortingType::date,
         {FileListSortingType::date, TextSortingType::dsc, DateSortingType::asc, LabelSortingType::asc}},
        {FileListSortingType::label,
         {FileListSortingType::label, TextSortingType::dsc, DateSortingType::asc, LabelSortingType::asc}},
        {FileListSortingType::label,
         {FileListSortingType::label, TextSortingType::dsc, DateSortingType::asc, LabelSortingType::dsc}},
        {FileListSortingType::name,
         {FileListSortingType::name, TextSortingType::dsc, DateSortingType::asc, LabelSortingType::dsc}},
    };
    for (const auto &[type, expected] : steps) {
        // Calls must follow the order of the list, since select changes the state that the next
        // step starts from.
        sorting.select(type);
        EXPECT_EQ(sorting, expected) << sorting.toString().toStdString();
    }
    EXPECT_EQ(toString(FileListSortingType::label), u"FileListSortingType.label"_s);
}

} // namespace
} // namespace vesparo
