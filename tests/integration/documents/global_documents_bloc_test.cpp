#include "bloc/global_documents/global_documents_bloc.h"

#include "documents_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace global_documents;
using test::entryNamed;
using test::namesOf;
using test::pathNames;

class GlobalDocumentsBlocTest : public test::BrowsingHolderTest<GlobalDocumentsBloc> {
protected:
    QStringList open(const QString &name)
    {
        return run({LoadDocumentsEvent{entryNamed(loaded().documents, name)}});
    }
    QString permissionOf(const QString &name) const
    {
        return entryNamed(loaded().documents, name)->fields().permission.value_or(u"absent"_s);
    }
    QList<QByteArray> listings() const { return listingQueries(u"users/{uid}/folders_and_files"_s); }
};

TEST_F(GlobalDocumentsBlocTest, TheRootHoldsTheUsersFolderAndTheCasesFolder)
{
    EXPECT_EQ(run({LoadDocumentsEvent{{}, true}}), (QStringList{u"screen"_s, u"loaded"_s}));
    EXPECT_FALSE(loaded().currentFolder);
    EXPECT_EQ(pathNames(loaded().fullPath), QStringList{u"<root>"_s});
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"My Files"_s, u"Cases"_s}));
    EXPECT_EQ(loaded().browsingType, DocumentBrowsingType::grid);
    EXPECT_FALSE(listings().constLast().contains("parent_id")) << "the root is listed without a parent";

    // The root takes no folders of its own: nothing is shown and nothing is sent.
    EXPECT_TRUE(run({CreateFoldersEvent{{u"Loose"_s}}}).isEmpty());
    EXPECT_EQ(requests(u"users/{uid}/folders"_s, "POST"), 0);

    // Every entry carries the user's access, which the screens go by.
    EXPECT_EQ(permissionOf(u"Cases"_s), u"read"_s);
    open(u"My Files"_s);
    EXPECT_EQ(permissionOf(u"Forms"_s), u"write"_s);
    EXPECT_EQ(permissionOf(u"Firm Templates"_s), u"read"_s);
    EXPECT_EQ(permissionOf(u"Archive"_s), u"none"_s);
    // The root's folders carry no parent id of the root's, yet the path shows every folder from the root.
    open(u"Forms"_s);
    EXPECT_EQ(pathNames(loaded().fullPath), (QStringList{u"<root>"_s, u"My Files"_s, u"Forms"_s}));
    // The retainer was stored when the service started, after the other two.
    EXPECT_EQ(namesOf(loaded().documents),
              (QStringList{u"Old Forms"_s, u"W-9 Form.pdf"_s, u"Scanned Intake.tif"_s,
                           u"Retainer Agreement.pdf"_s}));

    // In a folder, a new folder goes into it; deleting a folder reloads its parent.
    EXPECT_EQ(run({CreateFoldersEvent{{u"Scans"_s}}}),
              (QStringList{u"loaded+loading"_s, u"loaded+createFolder"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_TRUE(serviceChildren(u"folder-demo-forms"_s).contains(u"Scans"_s));
    EXPECT_EQ(run({DeleteFolderEvent{}}), (QStringList{u"loaded+loading"_s, u"loaded+loading+deleteFolder"_s,
                                                       u"loaded+loading"_s, u"loaded"_s}));
    ASSERT_TRUE(loaded().currentFolder);
    EXPECT_EQ(loaded().currentFolder->name(), u"My Files"_s);
    EXPECT_TRUE(listings().constLast().contains("parent_id=user-demo"));
    EXPECT_TRUE(serviceChildren(u"folder-demo-forms-old"_s).isEmpty());
}

TEST_F(GlobalDocumentsBlocTest, AFolderInACaseRootGoesBackToThatCaseRoot)
{
    run({LoadDocumentsEvent{{}, true}});
    open(u"Cases"_s);
    EXPECT_EQ(permissionOf(u"Noah Patel"_s), u"read"_s);
    EXPECT_EQ(permissionOf(u"Alex Kim"_s), u"write"_s);
    open(u"Alex Kim"_s);
    open(u"My Folder"_s);
    EXPECT_EQ(pathNames(loaded().fullPath),
              (QStringList{u"<root>"_s, u"Cases"_s, u"Alex Kim"_s, u"My Folder"_s}));

    EXPECT_EQ(run({DeleteFolderEvent{}}).size(), 4);
    EXPECT_EQ(loaded().currentFolder->name(), u"Alex Kim"_s);
    EXPECT_TRUE(listings().constLast().contains("parent_id=case-kim"));
    EXPECT_TRUE(namesOf(loaded().documents).isEmpty());
}

} // namespace
} // namespace vesparo
