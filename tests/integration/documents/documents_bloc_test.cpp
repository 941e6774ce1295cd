#include "bloc/documents/documents_bloc.h"
#include "core/message_error.h"
#include "documents/document_store.h"

#include "documents_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace documents;
using test::entryNamed;
using test::namesOf;
using test::pathNames;

const QString carter = u"case-carter"_s, kim = u"case-kim"_s;

class DocumentsBlocTest : public test::BrowsingHolderTest<DocumentsBloc> {
protected:
    void loadCase(const QString &caseId) { run({LoadDocumentsEvent{caseId, {}, true}}); }
    QStringList open(const QString &name)
    {
        return run({LoadDocumentsEvent{{}, entryNamed(loaded().documents, name)}});
    }
};

TEST_F(DocumentsBlocTest, LoadsEmitByTheirKind)
{
    // Before any case is known a load without one does nothing: the case's load shows first.
    bloc->add(LoadDocumentsEvent{});
    EXPECT_EQ(run({LoadDocumentsEvent{carter, {}, true}}), (QStringList{u"screen"_s, u"loaded"_s}));
    EXPECT_EQ(kindOf(states.first()), u"screen"_s);

    const auto root = loaded();
    EXPECT_EQ(root.caseId, carter);
    EXPECT_FALSE(root.currentFolder);
    EXPECT_EQ(pathNames(root.fullPath), QStringList{u"<root>"_s});
    // Folders first, then files oldest first.
    EXPECT_EQ(namesOf(root.documents), (QStringList{u"Medical Records"_s, u"Correspondence"_s,
                                                    u"Intake Notes.pdf"_s, u"insurance card.tif"_s}));
    EXPECT_EQ(root.browsingType, DocumentBrowsingType::list);
    EXPECT_TRUE(root.folderLabels.isEmpty());
    EXPECT_TRUE(root.allLabels.contains(u"Imaging"_s)) << "the user's labels, asked once";
    EXPECT_EQ(requests(u"users/{uid}/case_files_labels"_s), 1);

    struct Step {
        LoadDocumentsEvent event;
        QStringList expected;
        const char *why;
    };
    const auto medical = entryNamed(root.documents, u"Medical Records"_s);
    const std::vector<Step> steps{
        {{{}, medical},
         {u"loaded+loading"_s, u"loaded"_s},
         "a plain load shows progress over the old folder"},
        {{carter, medical, true, false, true}, {u"loaded"_s}, "a silent load shows only its result"},
        {{{}, medical, false, false, true}, {u"loaded"_s}, "even when nothing changed"},
        {{{}, {}, false, true},
         {u"loaded+loading"_s, u"loaded"_s},
         "the path bar opens the root from the cache"},
    };
    for (const auto &step : steps) {
        const auto listings = requests(u"users/{uid}/case_folders_and_files"_s);
        const auto before = states.size();
        EXPECT_EQ(run({step.event}), step.expected) << step.why;
        EXPECT_EQ(requests(u"users/{uid}/case_folders_and_files"_s), listings + (step.event.useCache ? 0 : 1))
            << step.why;
        if (step.expected.first() == u"loaded+loading") {
            EXPECT_EQ(loadedAt(before).currentFolder, loadedAt(before - 1).currentFolder) << step.why;
        }
    }
    EXPECT_FALSE(loaded().currentFolder);
    EXPECT_EQ(requests(u"users/{uid}/case_files_labels"_s), 1);
}

TEST_F(DocumentsBlocTest, WritesEmitTheirSequenceAndReloadWhatTheyTouched)
{
    loadCase(carter);
    open(u"Medical Records"_s);
    open(u"Imaging Studies"_s);
    EXPECT_EQ(pathNames(loaded().fullPath),
              (QStringList{u"<root>"_s, u"Medical Records"_s, u"Imaging Studies"_s}));

    EXPECT_EQ(run({CreateFoldersEvent{{u"Scans"_s}}}),
              (QStringList{u"loaded+loading"_s, u"loaded+createFolder"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_TRUE(namesOf(loaded().documents).contains(u"Scans"_s));

    const auto xray = entryNamed(loaded().documents, u"X-Ray Report.pdf"_s);
    EXPECT_EQ(
        run({DeleteFileEvent{xray->id()}}),
        (QStringList{u"loaded+loading"_s, u"loaded+loading+deleteFile"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_FALSE(namesOf(loaded().documents).contains(u"X-Ray Report.pdf"_s));

    const auto ct = *entryNamed(loaded().documents, u"CT Head.pdf"_s)->file();
    EXPECT_EQ(run({UpdateFileLabelsEvent{ct, {u"Head"_s, u"CT"_s}}}),
              (QStringList{u"loaded+loading"_s, u"loaded+labels"_s, u"loaded+loading"_s, u"loaded"_s}))
        << "stored, then the reload";
    EXPECT_EQ(entryNamed(loaded().documents, u"CT Head.pdf"_s)->file()->labels,
              (QList<QString>{u"CT"_s, u"Head"_s}));
    // The window of several files starts from the file as now listed.
    const auto ctNow = *entryNamed(loaded().documents, u"CT Head.pdf"_s)->file();
    EXPECT_EQ(run({UpdateMultiFileLabelsEvent{{ctNow}, {}}}),
              (QStringList{u"loaded+loading"_s, u"loaded+multiLabels"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_TRUE(entryNamed(loaded().documents, u"CT Head.pdf"_s)->file()->labels.isEmpty())
        << "a file without an entry loses its labels";

    // Deleting the open folder takes its contents and goes up to its parent, found in the cache.
    const auto imaging = loaded().currentFolder->id();
    const auto listings = listingQueries(u"users/{uid}/case_folders_and_files"_s).size();
    EXPECT_EQ(run({DeleteFolderEvent{}}), (QStringList{u"loaded+loading"_s, u"loaded+loading+deleteFolder"_s,
                                                       u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_EQ(loaded().currentFolder->name(), u"Medical Records"_s);
    // The folder is listed again before it goes (to see what someone else put there), then its parent.
    const auto queries = listingQueries(u"users/{uid}/case_folders_and_files"_s).mid(listings);
    ASSERT_EQ(queries.size(), 2);
    EXPECT_TRUE(queries[0].contains(QByteArray(QByteArray("parent_id=") + imaging.toUtf8())));
    EXPECT_TRUE(queries[1].contains("parent_id=folder-carter-medical"));
    EXPECT_FALSE(namesOf(loaded().documents).contains(u"Imaging Studies"_s));
    EXPECT_TRUE(serviceChildren(imaging).isEmpty());
    EXPECT_TRUE(serviceChildren(u"folder-carter-imaging-2021"_s).isEmpty());

    // Directly under the root, the parent is the root.
    EXPECT_EQ(run({DeleteFolderEvent{}}).size(), 4);
    EXPECT_FALSE(loaded().currentFolder);
    EXPECT_EQ(namesOf(loaded().documents),
              (QStringList{u"Correspondence"_s, u"Intake Notes.pdf"_s, u"insurance card.tif"_s}));

    // At the root there is no folder to delete.
    EXPECT_TRUE(run({DeleteFolderEvent{}}).isEmpty());
}

TEST_F(DocumentsBlocTest, SelectionSpansFoldersAndDeletesTogether)
{
    loadCase(carter);
    const auto intake = entryNamed(loaded().documents, u"Intake Notes.pdf"_s);
    // A row's check box works without the mode; the bulk actions do not.
    run({SelectDocumentEvent{*intake}});
    EXPECT_TRUE(run({DeleteSelectedFilesEvent{}, DownloadSelectedFilesEvent{}}).isEmpty());
    EXPECT_EQ(requests(u"users/{uid}/files"_s, "DELETE"), 0);
    run({ToggleMultiSelectMode{}});
    EXPECT_EQ(selectedNames(), QStringList{u"Intake Notes.pdf"_s});
    open(u"Correspondence"_s);
    const auto demand = entryNamed(loaded().documents, u"Demand Letter.pdf"_s);
    run({SelectDocumentEvent{*demand}});
    EXPECT_EQ(selectedNames(), (QStringList{u"Intake Notes.pdf"_s, u"Demand Letter.pdf"_s}));
    run({LoadDocumentsEvent{{}, {}, false, true}});
    const auto medical = entryNamed(loaded().documents, u"Medical Records"_s);
    run({SelectDocumentEvent{*medical}});
    EXPECT_FALSE(loaded().allCurrentDocumentsSelected);

    const auto before = states.size();
    EXPECT_EQ(run({DeleteSelectedFilesEvent{}}),
              (QStringList{u"loaded+loading"_s, u"loaded+loading+deleteSelected"_s, u"loaded+loading"_s,
                           u"loaded"_s}));
    EXPECT_TRUE(loadedAt(before + 1).multiSelectMode) << "the success still shows the mode";
    EXPECT_TRUE(loadedAt(before + 1).selectedDocuments.isEmpty());
    EXPECT_FALSE(loadedAt(before + 2).multiSelectMode);
    const auto body = bodyOf(service.journal().matching(u"users/{uid}/files"_s, "DELETE").constLast());
    EXPECT_EQ(body, QJsonObject({{u"files_ids"_s, QJsonArray{intake->id(), demand->id()}},
                                 {u"folder_ids"_s, QJsonArray{medical->id()}}}));
    EXPECT_EQ(namesOf(loaded().documents), QStringList({u"Correspondence"_s, u"insurance card.tif"_s}));
    EXPECT_FALSE(serviceChildren(u"folder-carter-letters"_s).contains(u"Demand Letter.pdf"_s));
}

// The selection holds the files as the service last listed them, across folders: a label window filled
// from it must not write back labels a later write or listing replaced.
TEST_F(DocumentsBlocTest, TheSelectionFollowsTheFilesAsLastListedAndWritten)
{
    loadCase(carter);
    run({ToggleMultiSelectMode{}});
    const auto intake = entryNamed(loaded().documents, u"Intake Notes.pdf"_s);
    const auto card = entryNamed(loaded().documents, u"insurance card.tif"_s);
    run({SelectDocumentEvent{*intake}, SelectDocumentEvent{*card}});
    open(u"Correspondence"_s);
    const auto demand = entryNamed(loaded().documents, u"Demand Letter.pdf"_s);
    run({SelectDocumentEvent{*demand}});

    // Written from another folder: the reload lists only that one, yet every chosen file has its labels.
    QHash<QString, QList<QString>> labels;
    labels.insert(intake->id(), {u"Witness"_s});
    labels.insert(demand->id(), {u"Witness"_s, u"Legal"_s});
    run({UpdateMultiFileLabelsEvent{{*intake->file(), *demand->file()}, labels}});
    const auto labelsOf = [&](const QString &name) {
        for (const auto &entry : loaded().selectedDocuments)
            if (entry.name() == name)
                return entry.file()->labels;
        return QList<QString>{u"<not chosen>"_s};
    };
    EXPECT_EQ(labelsOf(u"Intake Notes.pdf"_s), QList<QString>{u"Witness"_s});
    EXPECT_EQ(labelsOf(u"Demand Letter.pdf"_s), (QList<QString>{u"Legal"_s, u"Witness"_s}));
    EXPECT_TRUE(labelsOf(u"insurance card.tif"_s).isEmpty());
    // The root, opened again from the cache by the path bar, shows them too.
    run({LoadDocumentsEvent{{}, {}, false, true}});
    EXPECT_EQ(entryNamed(loaded().documents, u"Intake Notes.pdf"_s)->file()->labels,
              QList<QString>{u"Witness"_s});

    // Changed and deleted elsewhere: the next listing of the root brings the change and lets the gone file
    // go.
    for (auto &f : service.store().data().files)
        if (f.id == intake->id())
            f.labels = QStringList{u"Billing"_s};
    service.store().data().files.removeIf([&](const local::FileRecord &f) { return f.id == card->id(); });
    run({LoadDocumentsEvent{}});
    EXPECT_EQ(selectedNames(), (QStringList{u"Intake Notes.pdf"_s, u"Demand Letter.pdf"_s}));
    EXPECT_EQ(labelsOf(u"Intake Notes.pdf"_s), QList<QString>{u"Billing"_s});
    EXPECT_EQ(labelsOf(u"Demand Letter.pdf"_s), (QList<QString>{u"Legal"_s, u"Witness"_s}))
        << "a file of another folder stays chosen";
}

// What the service no longer holds leaves the selection: a folder gone from a listing takes with it what was
// chosen inside it, and a label write to a file gone writes nothing and says so.
TEST_F(DocumentsBlocTest, TheSelectionLetsGoOfWhatAFolderGoneHeld)
{
    loadCase(carter);
    run({ToggleMultiSelectMode{}});
    const auto intake = entryNamed(loaded().documents, u"Intake Notes.pdf"_s);
    run({SelectDocumentEvent{*intake}});
    open(u"Correspondence"_s);
    const auto demand = entryNamed(loaded().documents, u"Demand Letter.pdf"_s);
    run({SelectDocumentEvent{*demand}});
    EXPECT_EQ(loaded().selectedInOtherFolders, 1);

    // Deleted elsewhere with everything in it; the root's next listing no longer holds it.
    service.store().documents().deleteEntries(local::demoAccount().userId, {}, {u"folder-carter-letters"_s});
    run({LoadDocumentsEvent{}});
    EXPECT_EQ(selectedNames(), QStringList{u"Intake Notes.pdf"_s});
    EXPECT_EQ(loaded().selectedInOtherFolders, 0);

    // The label window still held the letter: its labels are not written, and the user is told.
    const auto posts = requests(u"users/{uid}/file/{fileId}"_s, "POST");
    EXPECT_EQ(run({UpdateFileLabelsEvent{*demand->file(), {u"Legal"_s, u"Sent"_s}}}),
              (QStringList{u"loaded+loading"_s, u"error"_s, u"loaded"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_EQ(requests(u"users/{uid}/file/{fileId}"_s, "POST"), posts);
}

TEST_F(DocumentsBlocTest, DownloadCarriesTheAddressOnceWithoutAReload)
{
    loadCase(carter);
    run({ToggleMultiSelectMode{}, SelectAllCurrentDocumentsEvent{}});
    EXPECT_EQ(loaded().selectedDocuments.size(), 4);
    const auto listings = requests(u"users/{uid}/case_folders_and_files"_s);
    const auto before = states.size();
    EXPECT_EQ(run({DownloadSelectedFilesEvent{}}), (QStringList{u"loaded+loading"_s, u"loaded+url"_s}));
    // The folder the entries were chosen in is listed once before (to let go of what is gone), none after.
    EXPECT_EQ(requests(u"users/{uid}/case_folders_and_files"_s), listings + 1);

    const auto &done = loadedAt(before + 1);
    // The selection waits for the address to be opened: without a browser it is still there.
    EXPECT_TRUE(done.multiSelectMode);
    EXPECT_EQ(done.selectedDocuments.size(), 4);
    const QString prefix = service.rootUrl() + u"/content/users/user-demo/batch/download/"_s;
    ASSERT_TRUE(done.downloadSelectedDocumentsUrl->startsWith(prefix))
        << done.downloadSelectedDocumentsUrl->toStdString();
    const QString token = done.downloadSelectedDocumentsUrl->mid(prefix.size());
    const auto packed = service.store().data().batchDownloads.value(token);
    EXPECT_TRUE(packed.contains(u"Intake Notes.pdf"_s));
    EXPECT_TRUE(packed.contains(u"Ultrasound.pdf"_s)) << "folders go with everything below them";
    // Opened, the selection ends; the next state no longer carries the address.
    EXPECT_EQ(run({DownloadOpenedEvent{}}), QStringList{u"loaded"_s});
    EXPECT_FALSE(loaded().multiSelectMode);
    EXPECT_TRUE(loaded().selectedDocuments.isEmpty());
    EXPECT_FALSE(loaded().downloadSelectedDocumentsUrl);
    EXPECT_TRUE(run({DownloadOpenedEvent{}}).isEmpty()) << "outside multi-select mode it does nothing";

    // An answer without a token is a failure, not an address that downloads nothing.
    run({ToggleMultiSelectMode{}, SelectAllCurrentDocumentsEvent{}});
    answerNext(u"users/{uid}/batch/download"_s, 200, R"({"status":"success"})");
    EXPECT_EQ(run({DownloadSelectedFilesEvent{}}),
              (QStringList{u"loaded+loading"_s, u"error"_s, u"loaded"_s}));
}

TEST_F(DocumentsBlocTest, SelectAllTakesHiddenEntriesAndLabelsFilterTheList)
{
    loadCase(carter);
    open(u"Medical Records"_s);
    EXPECT_EQ(loaded().folderLabels.values(), (QList<QString>{u"Medical"_s, u"Imaging"_s}));
    run({SelectFilterLabelEvent{u"Medical"_s}});
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"Imaging Studies"_s, u"MRI Lumbar Spine.pdf"_s}));

    run({SelectAllCurrentDocumentsEvent{}});
    EXPECT_EQ(loaded().selectedDocuments.size(), 3) << "the hidden ER visit too";
    EXPECT_TRUE(loaded().allCurrentDocumentsSelected);
    run({UnselectAllCurrentDocumentsEvent{}});
    EXPECT_TRUE(loaded().selectedDocuments.isEmpty());

    // All labels, then none (folders only), then all again.
    run({SelectAllLabelsEvent{}});
    EXPECT_EQ(loaded().documents.size(), 3);
    EXPECT_TRUE(loaded().showNonLabeled);
    run({SelectAllLabelsEvent{}});
    EXPECT_EQ(namesOf(loaded().documents), QStringList{u"Imaging Studies"_s});
    EXPECT_FALSE(loaded().showNonLabeled);

    // A reload of the folder keeps the filter; another folder shows its unlabelled files again: the root's
    // files have no labels, so no filter control shows there that could turn the hiding off.
    run({LoadDocumentsEvent{{}, loaded().currentFolder}});
    EXPECT_FALSE(loaded().showNonLabeled);
    run({LoadDocumentsEvent{{}, {}, false, true}});
    EXPECT_TRUE(loaded().showNonLabeled);
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"Medical Records"_s, u"Correspondence"_s,
                                                        u"Intake Notes.pdf"_s, u"insurance card.tif"_s}));
    EXPECT_TRUE(run({SelectAllLabelsEvent{}, SelectNonLabeledEvent{}, SelectFilterLabelEvent{u"Medical"_s}})
                    .isEmpty());

    // An empty folder counts as all selected.
    run({CreateFoldersEvent{{u"Empty"_s}}});
    open(u"Empty"_s);
    EXPECT_TRUE(loaded().documents.isEmpty());
    EXPECT_EQ(loaded().browsingType, DocumentBrowsingType::grid);
    EXPECT_TRUE(loaded().allCurrentDocumentsSelected);
}

TEST_F(DocumentsBlocTest, AnotherCaseStartsWithoutTheLastCasesSelectionFolderOrFile)
{
    loadCase(carter);
    open(u"Correspondence"_s);
    const auto demand = entryNamed(loaded().documents, u"Demand Letter.pdf"_s);
    EXPECT_EQ(run({SelectSourceFileEvent{demand->id(), 1}}), (QStringList{u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_EQ(loaded().selectedSourceFile->name, u"Demand Letter.pdf"_s);
    EXPECT_EQ(loadedAt(states.size() - 1).selectedPage, 1);
    run({ToggleMultiSelectMode{}, SelectDocumentEvent{*demand}});

    // The first load of Kim fails: the state that follows belongs to Kim's root, not Carter's folder.
    answerNext(u"users/{uid}/case_folders_and_files"_s, 500);
    EXPECT_EQ(run({LoadDocumentsEvent{kim, {}, true}}), (QStringList{u"screen"_s, u"error"_s, u"loaded"_s}));
    const auto failed = loaded();
    EXPECT_EQ(failed.caseId, kim);
    EXPECT_FALSE(failed.currentFolder);
    EXPECT_FALSE(failed.selectedSourceFile);
    EXPECT_TRUE(failed.documents.isEmpty());
    EXPECT_FALSE(failed.multiSelectMode);
    EXPECT_TRUE(failed.selectedDocuments.isEmpty());

    // So a new folder goes to Kim, and "Delete Selected" in Kim has nothing of Carter's to delete.
    run({CreateFoldersEvent{{u"Kim Scans"_s}}});
    EXPECT_TRUE(serviceChildren(kim).contains(u"Kim Scans"_s));
    run({ToggleMultiSelectMode{}, DeleteSelectedFilesEvent{}});
    EXPECT_TRUE(serviceChildren(u"folder-carter-letters"_s).contains(u"Demand Letter.pdf"_s));

    // Within one case the selection survives folder changes (above); reloading the same case keeps it.
    open(u"My Folder"_s);
    const auto intake = entryNamed(loaded().documents, u"Intake.pdf"_s);
    run({SelectDocumentEvent{*intake}, LoadDocumentsEvent{kim, {}, true}});
    EXPECT_EQ(selectedNames(), QStringList{u"Intake.pdf"_s});
}

TEST_F(DocumentsBlocTest, AWriteInFlightDuringACaseSwitchLeavesTheNextCaseAlone)
{
    loadCase(carter);
    open(u"Correspondence"_s);

    // The folder write answers late; the user lands on Kim's documents meanwhile.
    service.injectFault({.path = u"users/{uid}/folders"_s, .method = "POST", .delayMs = 400});
    bloc->add(CreateFoldersEvent{{u"Late"_s}});
    ASSERT_TRUE(test::waitUntil([this] { return requests(u"users/{uid}/folders"_s, "POST") == 1; }));
    const auto kinds = run({LoadDocumentsEvent{kim, {}, true}});
    EXPECT_EQ(kinds, (QStringList{u"loaded+createFolder"_s, u"screen"_s, u"loaded"_s}))
        << "the write's reload of Carter's folder is dropped once the holder is on Kim";
    EXPECT_TRUE(serviceChildren(u"folder-carter-letters"_s).contains(u"Late"_s));

    const auto kimRoot = loaded();
    EXPECT_EQ(kimRoot.caseId, kim);
    EXPECT_FALSE(kimRoot.currentFolder);
    EXPECT_FALSE(namesOf(kimRoot.documents).contains(u"Demand Letter.pdf"_s));

    // A screen's load for what it showed of Carter, queued before the switch, is dropped too.
    const auto letters =
        FolderEntity{{u"folder-carter-letters"_s, true, {}, {}, u"Correspondence"_s, {}, carter, {}}};
    EXPECT_TRUE(run({LoadDocumentsEvent{.folder = letters, .silent = true, .forCase = carter}}).isEmpty());
    EXPECT_EQ(run({LoadDocumentsEvent{.forCase = kim}}), (QStringList{u"loaded+loading"_s, u"loaded"_s}));

    // The next new folder goes to Kim's root.
    run({CreateFoldersEvent{{u"Kim Next"_s}}});
    EXPECT_TRUE(serviceChildren(kim).contains(u"Kim Next"_s));
    EXPECT_FALSE(serviceChildren(u"folder-carter-letters"_s).contains(u"Kim Next"_s));
}

TEST_F(DocumentsBlocTest, FailuresShowTheErrorThenTheStateAsLeft)
{
    loadCase(carter);
    const auto never = FolderEntity{{u"folder-never"_s, true, {}, {}, u"Never"_s, {}, carter, {}}};
    EXPECT_EQ(run({LoadDocumentsEvent{{}, never, false, true}}),
              (QStringList{u"loaded+loading"_s, u"error"_s, u"loaded"_s}));
    EXPECT_TRUE(loaded().folderLabels.isEmpty());

    answerNext(u"users/{uid}/case_folders_and_files"_s, 200, R"({"status":"failed"})");
    const auto before = states.size();
    run({LoadDocumentsEvent{{}, {}, false, false, true}});
    const auto *error = std::get_if<DocumentsErrorState>(&states.at(before));
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error->error);
    } catch (const MessageError &e) {
        EXPECT_EQ(e.text(), u"Failed to load files"_s);
    } catch (...) {
        ADD_FAILURE() << "not the listing's text";
    }
    EXPECT_FALSE(loaded().loading);

    // A failed write adds no reload.
    const auto listings = requests(u"users/{uid}/case_folders_and_files"_s);
    answerNext(u"users/{uid}/folders"_s, 403);
    EXPECT_EQ(run({CreateFoldersEvent{{u"X"_s}}}),
              (QStringList{u"loaded+loading"_s, u"error"_s, u"loaded"_s}));
    EXPECT_EQ(requests(u"users/{uid}/case_folders_and_files"_s), listings);
}

} // namespace
} // namespace vesparo
