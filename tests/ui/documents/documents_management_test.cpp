/*
 * Drives the case documents screen and the user documents screen against a fake tree, with no
 * router or server involved. Tests push fields in with setState, or change the fake and emit
 * stateChanged by hand, then read the body, path bar, snack bar or buttons. What the screens ask
 * for comes back through the loads and events the fake records. The case screen has two further
 * inputs, the loading flag of the case list and the set of folders waiting for a reload after an
 * upload, and tests change both through the fixture.
 */
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_path_area.h"
#include "presentation/home/content_area/documents/file_view.h"
#include "presentation/home/content_area/documents/folders_view.h"
#include "presentation/home/content_area/documents/upload_reload_set.h"
#include "presentation/home/documents/global_documents_management.h"

#include "documents_views_fixture.h"

#include <QListView>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

using Shown = DocumentsScreenBody::Shown;

// Unwraps the file held by the entry that file() builds. For example, the id "scan" goes in
// together with "scan.pdf".
FileEntity sourceFileFor(const QString &id) { return *file(id, id + u".pdf"_s).file(); }

// The screen gets callbacks that read these members when called, so a test changes a member and
// then signals the change; changing the member alone tells the screen nothing.
struct ScreenFixture : ::testing::Test {
    UiTestWindow ui;
    // This fetcher never calls back, so no page image arrives. The viewer tests therefore rest on
    // layout and scrolling alone.
    PageImageCache cache{[](const QString &, std::function<void(std::optional<QByteArray>)>) {}};
    FakeTree tree{DocumentsTree::Kind::caseTree};
    // Three cases: nullopt before the case list has loaded, true while it is loading, and false
    // once it is there.
    std::optional<bool> caseListLoading = false;
    QList<QString> reloadIds;
    bool uploadsLoaded = true;
    // The first function gives nullopt while the queue is not loaded, which differs from an empty
    // list, where nothing waits. The second takes an id out of the set, with any duplicates, once
    // the screen has dealt with it.
    FunctionUploadReloadSet uploads{[this]() -> std::optional<QList<QString>> {
                                        return uploadsLoaded ? std::optional(reloadIds) : std::nullopt;
                                    },
                                    [this](const QString &id) { reloadIds.removeAll(id); }};
    QList<std::exception_ptr> errors;
    DocumentsManagement *screen = nullptr;

    void SetUp() override
    {
        screen = new DocumentsManagement(
            u"case-1"_s, &tree, [this] { return caseListLoading; }, &uploads,
            [this](const std::exception_ptr &e) { errors << e; }, nullptr, &cache);
        // Adding the screen to the layout hands it to the window as a child, so the fixture does
        // not delete it.
        ui.pageLayout->addWidget(screen);
    }
    // The flag is a plain member without a signal, so the screen has to be told after it is set.
    void setCaseList(std::optional<bool> loading)
    {
        caseListLoading = loading;
        screen->caseListChanged();
    }
};

TEST_F(ScreenFixture, ShowsWhatEachStateAllows)
{
    setCaseList(std::nullopt);
    // The tree already has a matching state here, so the missing case list is the one thing that
    // keeps the body empty.
    tree.setState(fields({folder(u"a"_s, u"A"_s)}));
    EXPECT_EQ(screen->body()->shown(), Shown::nothing) << "before the case list loads";

    setCaseList(false);
    EXPECT_EQ(screen->body()->shown(), Shown::areas);
    EXPECT_EQ(screen->body()->currentBody(), screen->body()->foldersView());

    tree.state.reset();
    tree.loadingState = true;
    Q_EMIT tree.stateChanged();
    EXPECT_EQ(screen->body()->shown(), Shown::loading);

    tree.setState(fields({}));
    // The fields stay valid and just the tree's case id stops matching the screen's "case-1",
    // which is enough to hide everything.
    tree.caseId = u"case-2"_s;
    Q_EMIT tree.stateChanged();
    EXPECT_EQ(screen->body()->shown(), Shown::nothing) << "another case's state";

    tree.caseId = u"case-1"_s;
    DocumentsTreeFields list = fields({file(u"f"_s, u"F.pdf"_s, u"ready"_s, {u"X"_s})});
    list.browsingType = DocumentBrowsingType::list;
    tree.setState(list);
    EXPECT_EQ(screen->body()->currentBody(), screen->body()->fileListView());

    // An open file takes precedence over the browsing type: the state still says list, yet the
    // file view is shown. Clearing the selection brings the list back.
    DocumentsTreeFields open = list;
    open.selectedSourceFile = *list.documents.first().file();
    open.selectedPage = 1;
    tree.setState(open);
    ASSERT_NE(screen->body()->fileView(), nullptr);
    EXPECT_EQ(screen->body()->currentBody(), screen->body()->fileView());
    tree.setState(list);
    EXPECT_EQ(screen->body()->currentBody(), screen->body()->fileListView());
}

TEST_F(ScreenFixture, ThePathBarFollowsThePageInView)
{
    DocumentsTreeFields open = fields({});
    FileEntity file = sourceFileFor(u"scan"_s);
    file.numOfPages = 12;
    file.proxy = u"http://pages.test/scan"_s;
    open.selectedSourceFile = file;
    open.selectedPage = 1;
    tree.setState(open);
    FileView *view = screen->body()->fileView();
    ASSERT_NE(view, nullptr);
    // The item extent is zero until the viewer has been laid out, and a scroll target of 4 * 0
    // would leave it on page 1.
    ASSERT_TRUE(waitUntil([&] { return view->viewer()->itemExtent() > 0; }));
    FilePathArea *bar = screen->body()->pathArea();
    EXPECT_EQ(bar->crumbTexts().last(), u"page 1"_s);

    // Scrolled to page 5: the bar says page 5, and the state's page stays as it was.
    view->viewer()->pageList()->verticalScrollBar()->setValue(4 * view->viewer()->itemExtent());
    EXPECT_EQ(bar->crumbTexts().last(), u"page 5"_s);
    Q_EMIT tree.stateChanged(); // any other change of the state (a reload) keeps it
    EXPECT_EQ(bar->crumbTexts().last(), u"page 5"_s);
    // Scrolling is followed within the view and is not sent to the tree, which is why the state
    // still holds page 1 while the bar says page 5.
    EXPECT_TRUE(tree.sent<documents::SelectFilePageEvent>().isEmpty());

    // A page chosen in the list, as the holder stores it.
    view->choosePage(2);
    open.selectedPage = 2;
    tree.setState(open);
    EXPECT_EQ(bar->crumbTexts().last(), u"page 2"_s);

    // Another file starts from its own page.
    FileEntity other = sourceFileFor(u"other"_s);
    other.numOfPages = 3;
    other.proxy = u"http://pages.test/other"_s;
    open.selectedSourceFile = other;
    open.selectedPage = 1;
    tree.setState(open);
    EXPECT_EQ(bar->crumbTexts().last(), u"page 1"_s);
}

TEST_F(ScreenFixture, ChoosingTheHeldPageAfterScrollingAwayBringsItBack)
{
    DocumentsTreeFields open = fields({});
    FileEntity file = sourceFileFor(u"scan"_s);
    file.numOfPages = 12;
    file.proxy = u"http://pages.test/scan"_s;
    open.selectedSourceFile = file;
    open.selectedPage = 1;
    tree.setState(open);
    FileView *view = screen->body()->fileView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->viewer()->itemExtent() > 0; }));
    QScrollBar *pages = view->viewer()->pageList()->verticalScrollBar();
    // Four page extents lie above the fifth page, so this offset puts page 5 at the top. The state
    // keeps selectedPage at 1 throughout.
    pages->setValue(4 * view->viewer()->itemExtent());
    ASSERT_EQ(view->highlightedPage(), 5);

    // A click on row 1, the page the state holds: the holder stores nothing new, yet list, path bar and
    // viewer agree on page 1 again.
    QListView *list = view->pageList();
    // Item views take mouse input on their viewport, and visualRect is in viewport coordinates.
    // Row 0 stands for page 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(view->highlightedPage(), 1);
    EXPECT_EQ(screen->body()->pathArea()->crumbTexts().last(), u"page 1"_s);
    EXPECT_TRUE(waitUntil([&] { return pages->value() == 0; })) << "the viewer stayed at " << pages->value();
    EXPECT_EQ(view->viewer()->currentPage(), 1);
    // The scrolling triggered by the click could still report a page late and move the highlight,
    // so the values are checked again after a short run of the event loop.
    processEventsFor(std::chrono::milliseconds(50)); // asserting that nothing moves it on
    EXPECT_EQ(pages->value(), 0);
    EXPECT_EQ(view->highlightedPage(), 1);
}

TEST_F(ScreenFixture, WhiteLayerWhileEitherHolderIsLoading)
{
    tree.setState(fields({}));
    EXPECT_FALSE(screen->body()->hasWhiteLayer());
    setCaseList(true);
    EXPECT_TRUE(screen->body()->hasWhiteLayer()) << "only the case list is loading";
    // Reset first, so that the second check depends on the tree's loading flag alone.
    setCaseList(false);
    DocumentsTreeFields busy = fields({});
    busy.loading = true;
    tree.setState(busy);
    EXPECT_TRUE(screen->body()->hasWhiteLayer());
}

// Two results in one state give one message, with nothing queued behind it. The deletion wins over
// the label update here, and further down the download wins over the label update too.
TEST_F(ScreenFixture, OneSnackBarForTwoFlagsAndErrorsToTheDialog)
{
    DocumentsTreeFields state = fields({});
    state.deleteFileSuccess = true;
    state.updateMultiFilesLabelsSuccess = true;
    tree.setState(state);
    ASSERT_NE(ui.host->currentSnackBar(), nullptr);
    EXPECT_EQ(ui.host->currentSnackBar()->text(), u"Your File has been removed"_s);
    EXPECT_EQ(ui.host->pendingSnackBars(), 0);

    EXPECT_EQ(documentsSnackBarText(fields({})), std::nullopt);
    DocumentsTreeFields download = fields({});
    download.downloadSelectedDocumentsUrl = u"https://x.test/a.zip"_s;
    download.updateMultiFilesLabelsSuccess = true;
    EXPECT_EQ(documentsSnackBarText(download), u"Starting to download the selected files..."_s);
    EXPECT_TRUE(errors.isEmpty());
}

// The screen looks for its own key in the set both when the uploads change and when the tree's
// state changes. On a match it removes the key and loads the folder again.
TEST_F(ScreenFixture, ReloadsTheShownFolderOnceItsUploadFinishes)
{
    const DocumentEntity shown = folder(u"fold-1"_s, u"Shown"_s);
    reloadIds = {u"fold-2"_s};
    tree.setState(fields({}, shown));
    EXPECT_TRUE(tree.loads.isEmpty()) << "another folder stays in the set";

    reloadIds << u"fold-1"_s;
    Q_EMIT uploads.stateChanged();
    ASSERT_EQ(tree.loads.size(), 1);
    EXPECT_EQ(tree.loads.first().folder, shown);
    EXPECT_FALSE(tree.loads.first().fullLoading || tree.loads.first().useCache || tree.loads.first().silent);
    // The key has to leave the set with the load, or the next state change would start the same
    // load again. The other folder's key stays for when that folder is shown.
    EXPECT_EQ(reloadIds, QList<QString>{u"fold-2"_s});

    // At the root the key is the case id.
    reloadIds << u"case-1"_s;
    tree.setState(fields({}));
    ASSERT_EQ(tree.loads.size(), 2);
    EXPECT_EQ(tree.loads.last().folder, std::nullopt);
    EXPECT_EQ(reloadIds, QList<QString>{u"fold-2"_s});

    // Nothing while a file is open, nor while the queue is not loaded.
    DocumentsTreeFields open = fields({}, shown);
    open.selectedSourceFile = sourceFileFor(u"f"_s);
    open.selectedPage = 1;
    // This key waits through both blocked cases: first a file is open, then the queue reads as
    // nullopt. The count stays at 2, and the third load comes once the queue is available with the
    // folder in view.
    reloadIds << u"fold-1"_s;
    tree.setState(open);
    Q_EMIT uploads.stateChanged();
    uploadsLoaded = false;
    tree.setState(fields({}, shown));
    EXPECT_EQ(tree.loads.size(), 2);
    uploadsLoaded = true;
    Q_EMIT uploads.stateChanged();
    EXPECT_EQ(tree.loads.size(), 3);
}

// --- The user's documents -----------------------------------------------------------------------------

struct UserScreenFixture : ::testing::Test {
    UiTestWindow ui;
    PageImageCache cache{[](const QString &, std::function<void(std::optional<QByteArray>)>) {}};
    FakeTree tree{DocumentsTree::Kind::userTree, u"user-1"_s};
};

QStringList buttonTexts(ControlArea *area)
{
    QStringList texts;
    for (auto *button : area->buttons())
        texts << button->text();
    return texts;
}

TEST_F(UserScreenFixture, EveryVisitLoadsTheRootAndTheRootHasNoControls)
{
    // The tree keeps the first visit's state when the second screen is made, so the second load
    // shows that a state already held does not replace the load. The count goes from 1 to 2.
    for (int visit = 0; visit < 2; ++visit) {
        auto *screen = new GlobalDocumentsScreen(&tree, nullptr, nullptr, &cache);
        ui.pageLayout->addWidget(screen);
        screen->show();
        ASSERT_EQ(tree.loads.size(), visit + 1);
        EXPECT_EQ(tree.loads.last().folder, std::nullopt);
        EXPECT_TRUE(tree.loads.last().fullLoading);
        tree.setState(fields({folder(u"user-1"_s, u"Mine"_s, u"write"_s, u""_s)}));
        EXPECT_EQ(screen->body()->shown(), Shown::areas);
        // isVisibleTo asks whether the area would show if the screen did, so the result does not
        // depend on the window being on screen.
        EXPECT_FALSE(screen->body()->controlArea()->isVisibleTo(screen));
        delete screen;
    }
}

// The id and the parent of the open folder decide the buttons. The folder with the user's own id
// offers just New Folder; one directly under the cases folder adds no Delete Folder; one a level
// deeper, with "top" as its parent, does. All three have write access, so that is not what
// separates them.
TEST_F(UserScreenFixture, FolderKindsGateTheControls)
{
    auto *screen = new GlobalDocumentsScreen(&tree, nullptr, nullptr, &cache);
    ui.pageLayout->addWidget(screen);
    screen->show();
    tree.setState(fields({}, folder(u"user-1"_s, u"Mine"_s, u"write"_s, u""_s)));
    EXPECT_EQ(buttonTexts(screen->body()->controlArea()), QStringList{u"New Folder"_s});

    tree.setState(fields({}, folder(u"top"_s, u"Case top"_s, u"write"_s, DocumentsTree::kCasesFolderId)));
    EXPECT_FALSE(buttonTexts(screen->body()->controlArea()).contains(u"Delete Folder"_s));
    EXPECT_TRUE(buttonTexts(screen->body()->controlArea()).contains(u"New Folder"_s));

    tree.setState(fields({}, folder(u"deeper"_s, u"Deeper"_s, u"write"_s, u"top"_s)));
    EXPECT_TRUE(buttonTexts(screen->body()->controlArea()).contains(u"Delete Folder"_s));
}

} // namespace
} // namespace vesparo::test
