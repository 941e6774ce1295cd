/*
 * Drives a drop target with hand-made Qt drag events and checks which files reach its callback and
 * with which folder. The fixture writes real files into a temporary directory, puts their URLs
 * into mime data and sends the events straight to the wrapper. Accepted drops end up in `dropped`,
 * while refused ones show as dialogs on the window's overlay host. The highlight's timing runs on
 * a test clock that the tests advance by hand, but drop results arrive through the event loop and
 * have to be waited for.
 */
#include "presentation/file_upload/drag_drop_wrapper.h"
#include "presentation/file_upload/upload_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "ui/ui_test_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// A documents view stand-in: two folder tiles at the top left, empty space below, inside the drop target.
class DragDropWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *content = new QWidget;
        content->setMinimumSize(600, 400);
        tileA = new QLabel(u"Medical Records"_s, content);
        tileA->setGeometry(10, 10, 150, 100);
        tileB = new QLabel(u"Correspondence"_s, content);
        tileB->setGeometry(170, 10, 150, 100);
        wrapper = new DragDropWrapper(
            content,
            [this](QWidget *, const QStringList &paths, const std::optional<QString> &folderId) {
                dropped.push_back({paths, folderId});
            },
            nullptr, w.clock);
        w.pageLayout->addWidget(wrapper);
        DragDropWrapper::wrapWithFolderDropTarget(tileA, u"folder-a"_s);
        DragDropWrapper::wrapWithFolderDropTarget(tileB, u"folder-b"_s);
        test::processEventsFor(20ms); // the tiles register after the current turn
        ASSERT_TRUE(test::waitUntil([&] { return wrapper->isVisible() && wrapper->width() > 0; }));
    }

    // Opening for writing truncates, so calling this again with the same name replaces the file
    // with one of the new size.
    QString file(const QString &name, qint64 size = 10)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Sparse: sizes of gigabytes cost nothing.
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    }
    // The `extra` URLs come before the files. The drag events hold only a raw pointer to the mime
    // data, so the fixture keeps ownership and one object can serve several events.
    QMimeData *mime(const QStringList &paths, const QList<QUrl> &extra = {})
    {
        auto *data = new QMimeData;
        QList<QUrl> urls = extra;
        for (const auto &p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        m_mimes.emplace_back(data);
        return data;
    }
    QPoint centerOf(QWidget *tile) const { return tile->mapTo(wrapper, tile->rect().center()); }
    // Inside the 600 x 400 content but clear of both tiles, which end at x = 320 and y = 110.
    static constexpr QPoint kBeside{400, 300};

    void enter(QPoint at, QMimeData *data)
    {
        QDragEnterEvent e(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wrapper, &e);
    }
    void move(QPoint at, QMimeData *data)
    {
        QDragMoveEvent e(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wrapper, &e);
    }
    void leave()
    {
        QDragLeaveEvent e;
        QCoreApplication::sendEvent(wrapper, &e);
    }
    // A drop is always preceded by its drag's arrival, as the platform sends them.
    void dragAndDrop(QPoint at, QMimeData *data)
    {
        enter(at, data);
        drop(at, data);
    }
    // Sends the drop alone, for tests that have already sent the enter themselves.
    void drop(QPoint at, QMimeData *data)
    {
        QDropEvent e(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wrapper, &e);
    }
    // Null both when no route is open and when the top one holds another kind of content, so it
    // can be polled until the expected dialog appears.
    template <typename T> T *topDialog() const
    {
        auto *route = w.host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    test::UiTestWindow w;
    QTemporaryDir dir;
    DragDropWrapper *wrapper = nullptr;
    QLabel *tileA = nullptr;
    QLabel *tileB = nullptr;
    std::vector<std::pair<QStringList, std::optional<QString>>> dropped;

private:
    std::vector<std::unique_ptr<QMimeData>> m_mimes;
};

TEST_F(DragDropWrapperTest, ADropOnATileGoesToItsFolderAndBesideThemToNone)
{
    const QString pdf = file(u"Scan.PDF"_s);
    auto *data = mime({pdf, file(u"setup.exe"_s)}, {QUrl(u"https://example.com/x.pdf"_s)});
    enter(kBeside, data);
    EXPECT_TRUE(wrapper->highlightShown());
    // Asked through a tile, this tells whether a drag is over the surrounding target: the pointer
    // is beside the tile here.
    EXPECT_TRUE(DragDropWrapper::isDragHovering(tileA));
    move(centerOf(tileA), data);
    EXPECT_EQ(wrapper->state().hoveredFolderId, u"folder-a"_s);
    // Either tile can be asked; the answer is the folder under the pointer, not the asked tile's
    // own.
    EXPECT_EQ(DragDropWrapper::hoveringFolderId(tileB), u"folder-a"_s);
    EXPECT_FALSE(wrapper->highlightShown()); // the tile highlights itself instead
    // Edges belong to the tile.
    move(tileB->mapTo(wrapper, QPoint(tileB->width(), tileB->height())), data);
    // The move went to (150, 100) in the tile, one past its last pixel at (149, 99), so the hit
    // test must include the far edge.
    EXPECT_EQ(wrapper->state().hoveredFolderId, u"folder-b"_s);
    // The last move was over the other tile, so the folder has to come from the drop's own
    // position.
    drop(centerOf(tileA), data);
    // The drag state ends within the drop event itself, while the callback may come in a later
    // turn.
    EXPECT_FALSE(wrapper->state().isDragging);
    ASSERT_TRUE(test::waitUntil([&] { return dropped.size() == 1; }));
    // The executable and the web link are left out without a word.
    EXPECT_EQ(dropped[0].first, QStringList{pdf});
    EXPECT_EQ(dropped[0].second, u"folder-a"_s);
    EXPECT_FALSE(w.host->topRoute());

    enter(kBeside, data);
    drop(kBeside, data);
    ASSERT_TRUE(test::waitUntil([&] { return dropped.size() == 2; }));
    EXPECT_EQ(dropped[1].second, std::nullopt);
}

TEST_F(DragDropWrapperTest, LeavingAndComingBackWithinATenthOfASecondKeepsTheHighlight)
{
    auto *data = mime({file(u"a.pdf"_s)});
    enter(kBeside, data);
    leave();
    w.clock->advance(60ms);
    enter(kBeside, data);
    // The clock now stands 160 ms after the leave. Had the second enter not cancelled the pending
    // end, it would have come at 100 ms and taken the highlight away.
    w.clock->advance(100ms);
    EXPECT_TRUE(wrapper->highlightShown());
    leave();
    // Checks the limit from both sides: still dragging at 99 ms, over at 100 ms.
    w.clock->advance(99ms);
    EXPECT_TRUE(wrapper->state().isDragging);
    w.clock->advance(1ms);
    EXPECT_FALSE(wrapper->state().isDragging);
    EXPECT_FALSE(wrapper->highlightShown());
}

TEST_F(DragDropWrapperTest, RefusedDropsShowTheirDialogAndUploadNothing)
{
    // No file here has a supported type. With at least one supported file, as in the first test,
    // the others are dropped silently instead.
    dragAndDrop(kBeside, mime({file(u"photo.png"_s), file(u"scan.jpg"_s)}));
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<UnsupportedFileTypeDialog>() != nullptr; }));
    EXPECT_TRUE(topDialog<UnsupportedFileTypeDialog>()->findChild<QLabel *>() != nullptr);
    QStringList texts;
    for (auto *label : topDialog<UnsupportedFileTypeDialog>()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts,
              (QStringList{u"Unsupported File Type"_s, u"Please upload files with supported formats:"_s,
                           u"PDF, DOC, DOCX, TXT, ZIP, TIF, TIFF"_s}));
    topDialog<UnsupportedFileTypeDialog>()->okButton()->click();
    // The first dialog must be gone before the next drop, or it could still be the top route.
    ASSERT_TRUE(test::waitUntil([&] { return !w.host->topRoute(); }));

    // 2,000,000,001 bytes in all, though each file fits alone.
    dragAndDrop(kBeside, mime({file(u"big.pdf"_s, 1'999'999'000), file(u"small.txt"_s, 1'001)}));
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<FileTooLargeDialog>() != nullptr; }));
    QList<QUrl> opened;
    // Stands in for the system's mail program. The lambda refers to the local `opened`, so it is
    // taken out again right after the click.
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    Q_EMIT topDialog<FileTooLargeDialog>()->contactLabel()->linkActivated(u"contact"_s);
    setExternalUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), u"mailto"_s);
    EXPECT_LE(topDialog<FileTooLargeDialog>()->width(), 350);
    topDialog<FileTooLargeDialog>()->okButton()->click();
    // Covers both refused drops, since nothing has cleared the list in between.
    EXPECT_TRUE(dropped.empty());

    // Exactly two billion bytes pass.
    dragAndDrop(kBeside, mime({file(u"big.pdf"_s, 1'999'999'000), file(u"small.txt"_s, 1'000)}));
    ASSERT_TRUE(test::waitUntil([&] { return dropped.size() == 1; }));
    EXPECT_EQ(dropped[0].first.size(), 2);
}

TEST_F(DragDropWrapperTest, ADisabledTargetIgnoresDrags)
{
    wrapper->setDropDisabled(true);
    auto *data = mime({file(u"a.pdf"_s)});
    enter(kBeside, data);
    EXPECT_FALSE(wrapper->highlightShown());
    // Sent directly, the drop reaches the wrapper whatever became of the enter, so the drop
    // handler has to check the disabled flag too.
    drop(kBeside, data);
    // Nothing is queued: give it the turns a drop would take.
    test::processEventsFor(50ms);
    EXPECT_TRUE(dropped.empty());
}

// The frame's look while files are dragged over empty space, for a look by eye.
TEST_F(DragDropWrapperTest, Screenshot)
{
    if (test::screenshotDir().isEmpty())
        GTEST_SKIP() << "VESPARO_SCREENSHOT_DIR is not set";
    enter(kBeside, mime({file(u"a.pdf"_s)}));
    test::saveScreenshot(w.window.get(), u"drop-target-1280"_s);
}

} // namespace
} // namespace vesparo
