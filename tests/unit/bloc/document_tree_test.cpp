#include "bloc/document_tree/document_tree.h"
#include "bloc/document_tree/ordered_selection.h"
#include "core/message_error.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

FileEntity file(const QString &id, QList<QString> labels = {}, const QString &parent = u"case-1"_s)
{
    FileEntity f;
    f.id = id;
    f.name = id + u".pdf"_s;
    f.parentId = parent;
    f.labels = std::move(labels);
    f.dateCreated = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return f;
}

DocumentEntity folder(const QString &id, const QString &parent, const QString &name = {})
{
    FolderEntity f;
    f.id = id;
    f.name = name.isEmpty() ? id : name;
    f.parentId = parent;
    return f;
}

QStringList idsOf(const QList<DocumentEntity> &entries)
{
    QStringList ids;
    for (const auto &entry : entries)
        ids << entry.id();
    return ids;
}

QStringList pathOf(const QList<std::optional<DocumentEntity>> &path)
{
    QStringList ids;
    for (const auto &step : path)
        ids << (step ? step->id() : u"<root>"_s);
    return ids;
}

// A case root holding a labelled, an unlabelled and a doubly labelled file and one folder.
class DocumentTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.store(u"case-1"_s,
                   {file(u"mri"_s, {u"Imaging"_s}), file(u"notes"_s),
                    file(u"bill"_s, {u"Billing"_s, u"Imaging"_s}), folder(u"d1"_s, u"case-1"_s)});
        tree.open(std::nullopt);
    }
    QStringList shown() const { return idsOf(tree.visibleEntries()); }

    DocumentTree tree{u"case-1"_s};
};

TEST_F(DocumentTreeTest, LabelFilterKeepsFoldersAndPassesFilesByAnyLabel)
{
    EXPECT_EQ(tree.folderLabels().values(), (QList<QString>{u"Imaging"_s, u"Billing"_s}));
    EXPECT_TRUE(tree.filterLabels().sameLabels(tree.folderLabels()));
    EXPECT_NE(tree.filterLabels(), tree.folderLabels()) << "two sets, not one shared";
    EXPECT_EQ(shown(), (QStringList{u"d1"_s, u"mri"_s, u"notes"_s, u"bill"_s}));

    struct Step {
        std::function<bool()> act;
        QStringList expected;
        const char *why;
    };
    const std::vector<Step> steps{
        {[&] { return tree.toggleFilterLabel(u"Imaging"_s); },
         {u"d1"_s, u"notes"_s, u"bill"_s},
         "a file passes on any one of its labels"},
        {[&] { return tree.toggleNonLabeled(); }, {u"d1"_s, u"bill"_s}, "unlabelled files hidden"},
        {[&] { return tree.toggleAllLabels(); },
         {u"d1"_s, u"mri"_s, u"notes"_s, u"bill"_s},
         "not all were let through: all are now, unlabelled too"},
        {[&] { return tree.toggleAllLabels(); }, {u"d1"_s}, "all were: none are, folders only"},
        {[&] { return tree.toggleFilterLabel(u"imaging"_s); },
         {u"d1"_s},
         "labels compare exactly, case included"},
    };
    for (const auto &step : steps) {
        EXPECT_TRUE(step.act()) << step.why;
        EXPECT_EQ(shown(), step.expected) << step.why;
    }

    // Another folder without labels: the filter events do nothing there, so its unlabelled files show
    // again (a filter left on that the folder cannot show or turn off would hide them for good).
    tree.store(u"d1"_s, {file(u"plain"_s, {}, u"d1"_s)});
    tree.open(folder(u"d1"_s, u"case-1"_s));
    EXPECT_FALSE(tree.toggleAllLabels());
    EXPECT_FALSE(tree.toggleNonLabeled());
    EXPECT_FALSE(tree.toggleFilterLabel(u"Imaging"_s));
    EXPECT_EQ(shown(), QStringList{u"plain"_s});
}

TEST_F(DocumentTreeTest, OpeningAnUncachedFolderFailsAfterEmptyingTheLabels)
{
    const auto before = tree.filterLabels();
    EXPECT_THROW(tree.open(folder(u"never"_s, u"case-1"_s)), MessageError);
    EXPECT_TRUE(tree.folderLabels().isEmpty());
    EXPECT_NE(tree.filterLabels(), before);
    EXPECT_FALSE(tree.currentFolder());
    EXPECT_TRUE(tree.entriesOf(u"never"_s).isEmpty());
}

TEST_F(DocumentTreeTest, PathsWalkTheCachedListingsUpToTheRoot)
{
    const auto d1 = folder(u"d1"_s, u"case-1"_s);
    const auto d2 = folder(u"d2"_s, u"d1"_s);
    const auto d3 = folder(u"d3"_s, u"d2"_s);
    tree.store(u"d1"_s, {d2});
    tree.open(d1);
    tree.store(u"d2"_s, {d3, file(u"x"_s, {}, u"d2"_s)});
    tree.open(d2);
    EXPECT_EQ(pathOf(tree.fullPath()), (QStringList{u"<root>"_s, u"d1"_s, u"d2"_s}));
    EXPECT_EQ(pathOf(tree.pathOf(d3)), (QStringList{u"<root>"_s, u"d1"_s, u"d2"_s, u"d3"_s}));
    EXPECT_EQ(tree.parentOf(d2)->id(), u"d1"_s);
    EXPECT_FALSE(tree.parentOf(d1)) << "the root";
    EXPECT_EQ(tree.browsingType(), DocumentBrowsingType::list);

    // A root whose entries name another parent (the user's tree names none): the folders below still
    // show every step from the root down.
    DocumentTree user(u"_root_"_s);
    user.store(u"_root_"_s, {folder(u"cases"_s, QString(), u"Cases"_s), folder(u"mine"_s, u"user-1"_s)});
    user.open(std::nullopt);
    const auto cases = folder(u"cases"_s, QString(), u"Cases"_s);
    const auto carter = folder(u"case-carter"_s, u"cases"_s);
    user.store(u"cases"_s, {carter});
    user.open(cases);
    user.store(u"case-carter"_s, {folder(u"my-folder"_s, u"case-carter"_s)});
    user.open(carter);
    EXPECT_EQ(pathOf(user.fullPath()), (QStringList{u"<root>"_s, u"cases"_s, u"case-carter"_s}));
    EXPECT_EQ(user.parentOf(carter)->id(), u"cases"_s);
    EXPECT_FALSE(user.parentOf(cases)) << "the root";

    // A folder whose parent was never listed starts at the root.
    EXPECT_EQ(pathOf(tree.pathOf(folder(u"far"_s, u"elsewhere"_s))), (QStringList{u"<root>"_s, u"far"_s}));

    // Parent ids that run in a circle end the walk instead of looping.
    DocumentTree loop(u"r"_s);
    loop.store(u"a"_s, {folder(u"b"_s, u"a"_s)});
    loop.store(u"b"_s, {folder(u"a"_s, u"b"_s)});
    loop.open(folder(u"a"_s, u"b"_s));
    loop.open(folder(u"b"_s, u"a"_s));
    EXPECT_EQ(pathOf(loop.fullPath()), (QStringList{u"<root>"_s, u"a"_s, u"b"_s}));
}

TEST_F(DocumentTreeTest, SearchNarrowsFoldersAndFilesByTrimmedTextInAnyCase)
{
    tree.store(u"case-1"_s, {file(u"Report"_s), file(u"other"_s), folder(u"REPORTS"_s, u"case-1"_s),
                             folder(u"misc"_s, u"case-1"_s)});
    tree.open(std::nullopt);
    EXPECT_EQ(idsOf(tree.visibleEntries(u"  rEpOrT "_s)), (QStringList{u"REPORTS"_s, u"Report"_s}));
    EXPECT_EQ(idsOf(tree.visibleEntries(u"   "_s)).size(), 4);
    EXPECT_EQ(tree.browsingType(), DocumentBrowsingType::list);
    tree.store(u"case-1"_s, {folder(u"only"_s, u"case-1"_s)});
    tree.open(std::nullopt);
    EXPECT_EQ(tree.browsingType(), DocumentBrowsingType::grid);
}

// Listings of cases visited before go, least recently used first, once the cache holds more than its
// budget; the current case's folders stay whatever they weigh.
TEST(DocumentTreeCache, DropsTheOldestListingsOfOtherCasesOverItsBudget)
{
    const auto listing = [](const QString &folderId) {
        QList<DocumentEntity> entries;
        for (int i = 0; i < 50; ++i)
            entries << DocumentEntity(file(folderId + u'-' + QString::number(i), {u"Label"_s}, folderId));
        return entries;
    };
    DocumentTree tree(u"case-a"_s);
    tree.store(u"a1"_s, listing(u"a1"_s));
    const qint64 one = tree.cachedBytes();
    ASSERT_GT(one, 0);
    tree.setCacheBudget(one * 5 / 2);
    tree.store(u"a2"_s, listing(u"a2"_s));
    tree.store(u"a3"_s, listing(u"a3"_s));
    EXPECT_TRUE(tree.isCached(u"a1"_s) && tree.isCached(u"a2"_s) && tree.isCached(u"a3"_s));
    EXPECT_EQ(tree.cachedBytes(), 3 * one);

    FolderEntity a1;
    a1.id = u"a1"_s;
    a1.parentId = u"case-a"_s;
    tree.open(DocumentEntity(a1)); // a1 is now the most recently used of case-a

    tree.setRootKey(u"case-b"_s);
    tree.store(u"b1"_s, listing(u"b1"_s));
    EXPECT_FALSE(tree.isCached(u"a2"_s));
    EXPECT_FALSE(tree.isCached(u"a3"_s));
    EXPECT_TRUE(tree.isCached(u"a1"_s));
    EXPECT_TRUE(tree.isCached(u"b1"_s));
    EXPECT_EQ(tree.cachedBytes(), 2 * one);

    tree.store(u"b2"_s, listing(u"b2"_s));
    tree.store(u"b3"_s, listing(u"b3"_s));
    EXPECT_FALSE(tree.isCached(u"a1"_s));
    EXPECT_TRUE(tree.isCached(u"b1"_s) && tree.isCached(u"b2"_s) && tree.isCached(u"b3"_s));
    EXPECT_EQ(tree.cachedBytes(), 3 * one);

    // A listing stored again replaces its weight rather than adding to it.
    tree.store(u"b3"_s, listing(u"b3"_s));
    EXPECT_EQ(tree.cachedBytes(), 3 * one);
}

TEST(OrderedSelection, KeepsTheOrderOfChoosingAndSnapshotsStayPut)
{
    OrderedSelection<int> selection;
    selection.put(u"a"_s, 1);
    selection.put(u"b"_s, 2);
    selection.put(u"c"_s, 3);
    const auto snapshot = selection.values();
    const auto ids = selection.ids();
    selection.put(u"a"_s, 10); // an id already chosen keeps its place
    selection.toggle(u"b"_s, 0);
    selection.toggle(u"d"_s, 4);
    EXPECT_EQ(selection.values(), (QList<int>{10, 3, 4}));
    EXPECT_EQ(selection.orderedIds(), (QList<QString>{u"a"_s, u"c"_s, u"d"_s}));
    selection.removeAll({u"a"_s, u"d"_s, u"zzz"_s});
    EXPECT_EQ(selection.values(), (QList<int>{3}));
    selection.put(u"e"_s, 5);
    selection.put(u"c"_s, 30);
    EXPECT_EQ(selection.values(), (QList<int>{30, 5}));
    // An id added after a value was replaced is found again for its own new value.
    selection.put(u"f"_s, 6);
    selection.put(u"f"_s, 60);
    selection.put(u"e"_s, 50);
    EXPECT_EQ(selection.values(), (QList<int>{30, 50, 60}));
    EXPECT_EQ(snapshot, (QList<int>{1, 2, 3}));
    EXPECT_EQ(ids, (QSet<QString>{u"a"_s, u"b"_s, u"c"_s}));
}

// Choosing a whole listing takes its ids and values as they are and answers "all chosen" for that
// listing without looking up each id, so that answer must end as soon as anything is let go; a listing
// naming an id twice goes the long way, keeping `put`'s rule; a value that names its own id keeps no
// second copy of it.
TEST(OrderedSelection, AListingChosenWholeIsAllChosenUntilSomethingGoes)
{
    const QList<DocumentEntity> listing{DocumentEntity(file(u"a"_s)), DocumentEntity(file(u"b"_s)),
                                        folder(u"f"_s, u"case-1"_s)};
    const QSet<QString> ids{u"a"_s, u"b"_s, u"f"_s};
    OrderedSelection<DocumentEntity> selection;
    selection.putAll(listing, ids);
    EXPECT_EQ(selection.values(), listing);
    EXPECT_EQ(selection.ids(), ids);
    EXPECT_TRUE(selection.containsAll(listing));
    // An equal listing held elsewhere is answered id by id.
    const QList<DocumentEntity> copy(listing.cbegin(), listing.cend());
    EXPECT_TRUE(selection.containsAll(copy));
    EXPECT_FALSE(selection.containsAll(copy + QList<DocumentEntity>{DocumentEntity(file(u"z"_s))}));

    selection.removeAll({u"a"_s});
    EXPECT_FALSE(selection.containsAll(listing));
    EXPECT_EQ(selection.orderedIds(), (QList<QString>{u"b"_s, u"f"_s}));
    selection.put(u"a"_s, listing[0]);
    EXPECT_TRUE(selection.containsAll(listing));
    EXPECT_EQ(selection.orderedIds(), (QList<QString>{u"b"_s, u"f"_s, u"a"_s}));
    EXPECT_EQ(listing[0].id(), u"a"_s) << "the tree's listing stays as it was";

    // Into a selection that holds something already: appended behind it, each id once.
    selection.clear();
    selection.put(u"b"_s, listing[1]);
    selection.putAll(listing, ids);
    EXPECT_EQ(selection.orderedIds(), (QList<QString>{u"b"_s, u"a"_s, u"f"_s}));
    selection.toggle(u"f"_s, listing[2]);
    EXPECT_FALSE(selection.containsAll(listing));
    selection.putAll(listing, ids);
    selection.clear();
    EXPECT_FALSE(selection.containsAll(listing));
    EXPECT_TRUE(selection.containsAll({}));

    // A listing that names an id twice: its first place, its last value.
    FileEntity renamed = file(u"a"_s);
    renamed.name = u"renamed.pdf"_s;
    const QList<DocumentEntity> twice{listing[0], listing[1], DocumentEntity(renamed)};
    selection.putAll(twice, {u"a"_s, u"b"_s});
    EXPECT_EQ(selection.orderedIds(), (QList<QString>{u"a"_s, u"b"_s}));
    EXPECT_EQ(selection.values()[0].name(), u"renamed.pdf"_s);
}

TEST(DocumentTree, AStoredListingKnowsItsIds)
{
    DocumentTree tree(u"case-1"_s);
    tree.store(u"case-1"_s, {DocumentEntity(file(u"a"_s)), folder(u"f"_s, u"case-1"_s)});
    tree.open(std::nullopt);
    EXPECT_EQ(tree.currentIds(), (QSet<QString>{u"a"_s, u"f"_s}));
    EXPECT_TRUE(tree.idsOf(u"elsewhere"_s).isEmpty());
}

} // namespace
} // namespace vesparo
