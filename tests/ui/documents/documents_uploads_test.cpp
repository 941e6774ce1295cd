// The documents screens and the application's upload queue: the reload set read from the queue's holder,
// and the pick and drop paths that hand files to the queue.
#include "bloc/file_upload/file_upload_bloc.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/file_upload/upload_dialogs.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/folder_drop_target.h"
#include "presentation/home/content_area/documents/upload_queue_reload_set.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/url_launcher.h"

#include "documents_views_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

// The queue's holder without uploads: rows go straight onto its progress channel, as a finished
// upload's would.
struct QueueFixture : ::testing::Test {
    UiTestWindow ui;
    std::shared_ptr<FileUploadBloc> queue = FileUploadBloc::create<FileUploadBloc>(nullptr);
    // Built from queue, so it has to be declared after it: members are initialised in declaration
    // order and destroyed in the reverse.
    UploadQueueReloadSet reloadSet{queue};
    // Counts up before each use, so the first upload is up-1 and rows within one test never share
    // an id.
    int row = 0;

    // The body runs before the members are destroyed, so the queue is closed while reloadSet still
    // exists.
    ~QueueFixture() override { queue->close(); }

    // The row is only added to the channel here. The queue takes it into its state later, so
    // callers wait on queueIds() before they check anything.
    void finishUploadInto(const QString &folderId)
    {
        FileUploadEntity done;
        done.uploadId = u"up-"_s + QString::number(++row);
        done.filename = u"scan.pdf"_s;
        done.folderId = folderId;
        done.status = FileUploadStatus::done;
        done.progress = 1;
        done.needReloadFolder = true;
        queue->openProgressChannel()->add(done);
    }
    // Reads the queue's own state rather than going through reloadSet, so a test can tell what the
    // queue holds from what the reload set reports. A state other than the loaded one gives an
    // empty list, which lets a waitUntil on its content simply go on waiting.
    QList<QString> queueIds() const
    {
        const auto *state = std::get_if<file_upload::FileUploadLoadedState>(&queue->state());
        return state ? state->reloadFolderIds : QList<QString>{};
    }
};

// Follows one id through the reload set: added by an upload, removed by a screen, then added
// again. The waits on queueIds() separate what the set answers at once from what the queue has
// caught up with.
TEST_F(QueueFixture, ARemovalIsHeldBackUntilTheQueueDropsTheIdAndALaterUploadCountsAgain)
{
    EXPECT_EQ(reloadSet.reloadFolderIds(), std::nullopt) << "the queue is not loaded yet";
    finishUploadInto(u"fold-1"_s);
    finishUploadInto(u"fold-2"_s);
    ASSERT_TRUE(waitUntil([&] { return queueIds().size() == 2; }));
    EXPECT_EQ(reloadSet.reloadFolderIds(), (QList<QString>{u"fold-1"_s, u"fold-2"_s}));

    reloadSet.removeFromReloadFolders(u"fold-1"_s);
    EXPECT_EQ(reloadSet.reloadFolderIds(), QList<QString>{u"fold-2"_s}) << "at once, before the queue acts";
    ASSERT_TRUE(waitUntil([&] { return queueIds() == QList<QString>{u"fold-2"_s}; }));

    finishUploadInto(u"fold-1"_s);
    ASSERT_TRUE(waitUntil([&] { return queueIds().contains(u"fold-1"_s); }));
    // fold-1 now stands last because it was added anew behind fold-2. Had the earlier removal
    // still been in force, the set would go on hiding it.
    EXPECT_EQ(reloadSet.reloadFolderIds(), (QList<QString>{u"fold-2"_s, u"fold-1"_s}));
}

TEST_F(QueueFixture, TheCaseScreenReloadsTheShownFolderOnceForItsUploads)
{
    // This folder is never the shown one, so its id has to stay in the set to the end of the test.
    finishUploadInto(u"fold-2"_s);
    finishUploadInto(u"fold-1"_s);
    ASSERT_TRUE(waitUntil([&] { return queueIds().size() == 2; }));

    // The function given to the cache never calls back, so no page image ever arrives.
    PageImageCache cache{[](const QString &, std::function<void(std::optional<QByteArray>)>) {}};
    FakeTree tree{DocumentsTree::Kind::caseTree};
    auto *screen = new DocumentsManagement(
        u"case-1"_s, &tree, [] { return std::optional(false); }, &reloadSet, {}, nullptr, &cache);
    ui.pageLayout->addWidget(screen);
    const DocumentEntity shown = folder(u"fold-1"_s, u"Shown"_s);
    // The shown folder's id is in the set, so this state alone has to make the screen ask for a
    // load. FakeTree only records the request, and the reloading states below are written by hand.
    tree.setState(fields({}, shown));
    ASSERT_EQ(tree.loads.size(), 1);
    EXPECT_EQ(tree.loads.first().folder, shown);
    // The reload's own states come before the queue has handled the removal: no second reload.
    DocumentsTreeFields reloading = fields({}, shown);
    reloading.loading = true;
    tree.setState(reloading);
    tree.setState(fields({file(u"f"_s, u"scan.pdf"_s, u"queue"_s)}, shown));
    EXPECT_EQ(tree.loads.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return queueIds() == QList<QString>{u"fold-2"_s}; }));
    EXPECT_EQ(tree.loads.size(), 1) << "another folder stays in the set";

    // The case root's key is the case id; the queue's own state starts the check.
    tree.setState(fields({}));
    finishUploadInto(u"case-1"_s);
    ASSERT_TRUE(waitUntil([&] { return tree.loads.size() == 2; }));
    // The root is asked for as no folder at all, not as a folder whose id is the case id.
    EXPECT_EQ(tree.loads.last().folder, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return queueIds() == QList<QString>{u"fold-2"_s}; }));
}

// The screen compares its own case id with the one the tree reports as loaded. The fake starts
// with case-1, so the first state matches.
TEST(CaseDocumentsScreen, FollowsTheCaseOfTheRoute)
{
    UiTestWindow ui;
    PageImageCache cache{[](const QString &, std::function<void(std::optional<QByteArray>)>) {}};
    FakeTree tree{DocumentsTree::Kind::caseTree};
    // Declared after the tree, the cache and the window, so it is destroyed before them and takes
    // itself off the page.
    DocumentsManagement screen(
        u"case-1"_s, &tree, [] { return std::optional(false); }, nullptr, {}, ui.page, &cache);
    tree.setState(fields({folder(u"a"_s, u"A"_s)}));
    EXPECT_EQ(screen.body()->shown(), DocumentsScreenBody::Shown::areas);
    // The page is kept when the route moves to another case: the old case's tree shows nothing.
    screen.setCaseId(u"case-2"_s);
    // No signal comes from the tree here: changing the id is enough to make the screen look again,
    // and the tree still reports case-1.
    EXPECT_EQ(screen.body()->shown(), DocumentsScreenBody::Shown::nothing);
    // Written field by field because setState() would clear loadingState again. That also means
    // the signal has to be emitted by hand.
    tree.loadingState = true;
    tree.state.reset();
    Q_EMIT tree.stateChanged();
    EXPECT_EQ(screen.body()->shown(), DocumentsScreenBody::Shown::loading);
    // Has to change before setState(), which emits at once: the screen reads the loaded case id
    // while that signal runs.
    tree.caseId = u"case-2"_s;
    tree.setState(fields({}));
    EXPECT_EQ(screen.body()->shown(), DocumentsScreenBody::Shown::areas);
}

TEST(DocumentsDrop, OnlyUnsupportedKindsAskForSupportedOnesAndNothingIsQueuedOrCounted)
{
    QTemporaryDir dir;
    // The local QFile closes as the lambda returns, so the byte is on disk before the caller uses
    // the path.
    const auto make = [&](const QString &name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    };
    UiTestWindow ui;
    FakeTree tree{DocumentsTree::Kind::caseTree};
    tree.setState(fields({}, folder(u"cur"_s, u"Current"_s)));
    QList<QPair<QStringList, QString>> queued;
    tree.setUploads({.pickFiles = {}, .uploadFiles = [&](const QStringList &p, const QString &id) {
                         queued << qMakePair(p, id);
                     }});

    // Both extensions are unsupported, so nothing is left to queue. The empty last argument names
    // no target folder.
    FolderDropTarget::handleFilesDropped(ui.page, tree, {make(u"photo.png"_s), make(u"run.exe"_s)}, {});
    EXPECT_TRUE(queued.isEmpty());
    EXPECT_TRUE(tree.tracked.isEmpty()) << "a refused drop is no upload";
    ASSERT_NE(ui.host->topRoute(), nullptr);
    EXPECT_NE(qobject_cast<UnsupportedFileTypeDialog *>(ui.host->topRoute()->content()), nullptr);

    // The upper-case extension has to count as a PDF, and the path has to be passed on with its
    // case unchanged.
    const QString pdf = make(u"scan.PDF"_s);
    FolderDropTarget::handleFilesDropped(ui.page, tree, {pdf, make(u"run.exe"_s)}, {});
    // One call with one path: run.exe is left out and the rest of the drop goes on, into the
    // tree's current folder as no target was named.
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first(), qMakePair(QStringList{pdf}, u"cur"_s));
    EXPECT_EQ(tree.tracked, QStringList{u"vs_user_case-documents-dragdrop-upload_triggered"_s});
}

// Three drops in a row: wrong kinds, a total one byte over the limit, and a total exactly on it.
// Each dialog is closed before the next drop, so top() always answers for the latest one.
TEST(DocumentsDrop, RefusedDropsSayWhyAndAboveTwoBillionBytesNothingIsQueued)
{
    QTemporaryDir dir;
    const auto make = [&](const QString &name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Sparse: sizes of gigabytes cost nothing.
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    };
    UiTestWindow ui;
    FakeTree tree{DocumentsTree::Kind::caseTree};
    tree.setState(fields({}, folder(u"cur"_s, u"Current"_s)));
    QList<QStringList> queued;
    tree.setUploads(
        {.pickFiles = {}, .uploadFiles = [&](const QStringList &p, const QString &) { queued << p; }});
    const auto top = [&] { return ui.host->topRoute() ? ui.host->topRoute()->content() : nullptr; };

    FolderDropTarget::handleFilesDropped(ui.page, tree, {make(u"photo.png"_s, 10), make(u"scan.jpg"_s, 10)},
                                         {});
    auto *unsupported = qobject_cast<UnsupportedFileTypeDialog *>(top());
    ASSERT_NE(unsupported, nullptr);
    // Comparing the whole list fixes the wording, the number and the order of the labels.
    QStringList texts;
    for (auto *label : unsupported->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts,
              (QStringList{u"Unsupported File Type"_s, u"Please upload files with supported formats:"_s,
                           u"PDF, DOC, DOCX, TXT, ZIP, TIF, TIFF"_s}));
    unsupported->okButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ui.host->topRoute(); }));

    // 2,000,000,001 bytes in all, though each file fits alone.
    FolderDropTarget::handleFilesDropped(
        ui.page, tree, {make(u"big.pdf"_s, 1'999'999'000), make(u"small.txt"_s, 1'001)}, {});
    auto *tooLarge = qobject_cast<FileTooLargeDialog *>(top());
    ASSERT_NE(tooLarge, nullptr);
    QList<QUrl> opened;
    // Records the address instead of handing it to the desktop, so the test starts no mail
    // program.
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    Q_EMIT tooLarge->contactLabel()->linkActivated(u"contact"_s);
    // Put back before the assertion below: a failing ASSERT leaves the test at once, and the
    // recorder would then refer to a local list that is gone.
    setExternalUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), u"mailto"_s);
    EXPECT_LE(tooLarge->width(), 350);
    tooLarge->okButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ui.host->topRoute(); }));
    EXPECT_TRUE(queued.isEmpty());

    // Exactly two billion bytes pass.
    FolderDropTarget::handleFilesDropped(
        ui.page, tree, {make(u"big.pdf"_s, 1'999'999'000), make(u"small.txt"_s, 1'000)}, {});
    // small.txt was made again one byte shorter, 1,000 instead of 1,001, which brings the total
    // from 2,000,000,001 down to the limit. Both paths go in a single call.
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0].size(), 2);
}

} // namespace
} // namespace vesparo::test
