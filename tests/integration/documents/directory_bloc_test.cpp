/*
 * Drives a DirectoryBloc with events against a test service and checks the states it emits, the
 * files it keeps chosen and the requests it causes. Each test first loads a case, apart from the
 * one that begins by selecting with no case loaded. run() gives back the kinds of the states its
 * events led to, while loaded() gives the loaded state to inspect. Later steps build on the
 * folder, selection and sorting left by earlier ones, so the order of events within a test
 * matters.
 */
#include "bloc/directory/directory_bloc.h"

#include "documents_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace directory;
using test::entryNamed;
using test::namesOf;
using test::pathNames;

const QString carter = u"case-carter"_s, kim = u"case-kim"_s;

class DirectoryBlocTest : public test::SelectionHolderTest<DirectoryBloc> {
protected:
    DirectoryEvent toggle(const QString &id) const override
    {
        FileEntity file;
        file.id = id;
        return SelectFileEvent{file};
    }
    // Looks the name up in the list now shown, so the parent folder must be loaded and the entry
    // not filtered out. The case id stays empty, which keeps the current case.
    QStringList open(const QString &name)
    {
        return run({LoadDirectoryEvent{{}, entryNamed(loaded().documents, name)}});
    }
    // Dereferences both lookups unchecked: the name must be in the list now shown and belong to a
    // file, not a folder.
    FileEntity fileNamed(const QString &name) const { return *entryNamed(loaded().documents, name)->file(); }
};

TEST_F(DirectoryBlocTest, PicksReadyQueuedAndProtectedFilesAcrossFolders)
{
    EXPECT_EQ(run({LoadDirectoryEvent{carter, {}, true}}), (QStringList{u"screen"_s, u"loaded"_s}));
    EXPECT_EQ(loaded().caseId, carter);
    // No labels at the root: the label events do nothing.
    EXPECT_TRUE(
        run({SelectAllLabelsEvent{}, SelectNonLabeledEvent{}, SelectFilterLabelEvent{u"Legal"_s}}).isEmpty());
    EXPECT_FALSE(loaded().allCurrentFilesSelected);
    // Folders listed beside the files are not picked: the root also holds Correspondence and
    // Medical Records, yet two names come back.
    EXPECT_EQ(run({SelectAllCurrentFilesEvent{}}), QStringList{u"loaded"_s});
    EXPECT_EQ(selectedNames(), (QStringList{u"Intake Notes.pdf"_s, u"insurance card.tif"_s}))
        << "a queued file too";
    EXPECT_TRUE(loaded().allCurrentFilesSelected);

    EXPECT_EQ(open(u"Correspondence"_s), (QStringList{u"loaded+loading"_s, u"loaded"_s}));
    run({SelectAllCurrentFilesEvent{}});
    EXPECT_EQ(selectedNames(), (QStringList{u"Intake Notes.pdf"_s, u"insurance card.tif"_s,
                                            u"Demand Letter.pdf"_s, u"Sealed Settlement.pdf"_s}))
        << "a protected file too, and the root's stay chosen";

    // A folder of a "Ready" and a failed file: listed, but none may be picked in bulk.
    run({LoadDirectoryEvent{{}, {}, false, true}});
    // open() finds only what is listed, so the root is loaded first and the path is walked one
    // folder at a time.
    open(u"Medical Records"_s);
    open(u"Imaging Studies"_s);
    EXPECT_EQ(pathNames(loaded().fullPath),
              (QStringList{u"<root>"_s, u"Medical Records"_s, u"Imaging Studies"_s}));
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"2021"_s, u"X-Ray Report.pdf"_s, u"CT Head.pdf"_s}));
    EXPECT_FALSE(loaded().allCurrentFilesSelected);
    EXPECT_TRUE(run({SelectAllCurrentFilesEvent{}}).isEmpty());
    // One by one there is no status rule.
    run({SelectFileEvent{fileNamed(u"X-Ray Report.pdf"_s)}});
    // Two files from the root and two from Correspondence are still chosen, and the single pick
    // makes five.
    EXPECT_EQ(loaded().selectedFiles.size(), 5);
    run({ClearAllSelectedFilesEvent{}});
    EXPECT_TRUE(loaded().selectedFiles.isEmpty());
}

TEST_F(DirectoryBlocTest, AHiddenChosenFileStaysChosenUntilItsFolderIsUnselected)
{
    run({LoadDirectoryEvent{carter, {}, true}});
    open(u"Medical Records"_s);
    run({SelectAllCurrentFilesEvent{}});
    EXPECT_EQ(selectedNames(), (QStringList{u"ER Visit 2021-04-02.pdf"_s, u"MRI Lumbar Spine.pdf"_s}));
    run({SelectFilterLabelEvent{u"Medical"_s}});
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"Imaging Studies"_s, u"MRI Lumbar Spine.pdf"_s}));
    // The filter hides the ER visit, so one file is listed while two are chosen.
    EXPECT_EQ(loaded().selectedFiles.size(), 2);
    // Covers the folder's hidden files too; going by the filtered list would leave the ER visit
    // chosen.
    run({UnselectAllCurrentFilesEvent{}});
    EXPECT_TRUE(loaded().selectedFiles.isEmpty());

    // Sorting: name ascending, then descending; date again in the order it had.
    run({SelectAllLabelsEvent{}, SelectSortingEvent{FileListSortingType::name}});
    // Showing all labels first brings the ER visit back, so there are two files to order.
    EXPECT_EQ(namesOf(loaded().documents),
              (QStringList{u"Imaging Studies"_s, u"ER Visit 2021-04-02.pdf"_s, u"MRI Lumbar Spine.pdf"_s}));
    // Picking the same type again flips its direction. The folder stays in front, and only the
    // files swap.
    run({SelectSortingEvent{FileListSortingType::name}});
    EXPECT_EQ(namesOf(loaded().documents),
              (QStringList{u"Imaging Studies"_s, u"MRI Lumbar Spine.pdf"_s, u"ER Visit 2021-04-02.pdf"_s}));
    run({SelectSortingEvent{FileListSortingType::date}});
    // Each type keeps its own direction: name stays descending after its two picks, and returning
    // to date does not flip date.
    EXPECT_EQ(loaded().sorting, (FileListSorting{FileListSortingType::date, TextSortingType::dsc,
                                                 DateSortingType::asc, LabelSortingType::asc}));
}

TEST_F(DirectoryBlocTest, SelectingByIdsTakesOnlyReadyFilesAndNeverAsksForNone)
{
    run({LoadDirectoryEvent{carter, {}, true}});
    EXPECT_EQ(run({SelectByFileIdsEvent{{u"file-er-visit"_s, u""_s, u"file-carter-sealed"_s,
                                         u"file-carter-xray"_s, u"file-mri"_s}}}),
              (QStringList{u"loaded+selecting"_s, u"loaded"_s}));
    // Of five ids, the empty one is dropped before the request, four are asked for and two are
    // chosen. The sealed and X-ray files fall out only after the answer, since the path below
    // still names them. Neither chosen file is in the open root folder.
    EXPECT_EQ(selectedNames(), (QStringList{u"ER Visit 2021-04-02.pdf"_s, u"MRI Lumbar Spine.pdf"_s}));
    EXPECT_EQ(
        service.journal().matching(u"users/{uid}/case/{caseId}/files/{ids}"_s).constLast().path,
        u"users/user-demo/case/case-carter/files/file-er-visit,file-carter-sealed,file-carter-xray,file-mri"_s);

    // Nothing to ask for: no request, which without ids would list every file.
    const auto asked = requests(u"users/{uid}/case/{caseId}/files/*"_s);
    EXPECT_EQ(run({SelectByFileIdsEvent{{u""_s}}}), (QStringList{u"loaded+selecting"_s, u"loaded"_s}));
    // The two files chosen before are gone: a selection by ids replaces the earlier one, even when
    // no id is left.
    EXPECT_TRUE(loaded().selectedFiles.isEmpty());
    EXPECT_EQ(requests(u"users/{uid}/case/{caseId}/files/*"_s), asked);
    EXPECT_EQ(requests(u"users/{uid}/case/{caseId}/files"_s), 0);
}

TEST_F(DirectoryBlocTest, AnotherCaseStartsWithoutTheLastCasesFiles)
{
    run({LoadDirectoryEvent{carter, {}, true}});
    open(u"Medical Records"_s);
    run({SelectAllCurrentFilesEvent{}});
    // Without a choice made in Carter's case, the empty selection after the switch would prove
    // nothing.
    ASSERT_EQ(loaded().selectedFiles.size(), 2);
    run({LoadDirectoryEvent{kim, {}, true}});
    EXPECT_EQ(loaded().caseId, kim);
    EXPECT_TRUE(loaded().selectedFiles.isEmpty());
    EXPECT_FALSE(loaded().currentFolder);
    EXPECT_EQ(namesOf(loaded().documents), QStringList{u"My Folder"_s});

    // Within one case the choice survives folders.
    open(u"My Folder"_s);
    run({SelectAllCurrentFilesEvent{}});
    // Naming the case already open is not a switch. The root lists only My Folder, so both names
    // can come only from the kept selection.
    run({LoadDirectoryEvent{kim, {}, false, true}});
    EXPECT_EQ(selectedNames(), (QStringList{u"Intake.pdf"_s, u"Phone Scan.pdf"_s}));
}

TEST_F(DirectoryBlocTest, AFailureLeavesTheErrorStateAlone)
{
    // Before any case, there is nothing to choose from.
    bloc->add(SelectAllCurrentFilesEvent{});
    ASSERT_TRUE(
        test::waitUntil([this] { return std::holds_alternative<DirectoryErrorState>(bloc->state()); }));
    // Drops the error recorded above, so the states that follow start with Carter's load.
    states.clear();

    run({LoadDirectoryEvent{carter, {}, true}});
    FolderEntity never;
    never.id = u"folder-never"_s;
    // The error is the last state; no loaded state follows it.
    EXPECT_EQ(run({LoadDirectoryEvent{{}, never, false, true}}),
              (QStringList{u"loaded+loading"_s, u"error"_s}));
    // The answer has HTTP status 200, so the failure has to be read from its body.
    answerNext(u"users/{uid}/case_folders_and_files"_s, 200, R"({"status":"failed"})");
    EXPECT_EQ(run({LoadDirectoryEvent{{}, {}, true}}), (QStringList{u"screen"_s, u"error"_s}));
    EXPECT_TRUE(std::get<DirectoryErrorState>(states.constLast()).error);
}

} // namespace
} // namespace vesparo
