/*
 * Exercises the page viewer for scanned documents, its image cache and the open-file view on real
 * Qt widgets in a test window. Network replies are played by hand: a viewer asks the cache for the
 * pages in sight, the cache calls the manual fetcher, and the test answers each address with a
 * small PNG or a failure. Decoding finishes later, so checks on a loaded page first wait for its
 * state, while failures without a body show at once. Scroll positions follow from one fixed item
 * height, the page height plus 20, which makes most expected offsets plain multiples of it.
 */
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/content_area/documents/file_view.h"

#include "documents_views_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

// A fetcher the test answers by hand: it records each address and keeps its completion.
struct ManualFetcher {
    // Addresses in the order asked, repeats included, so a test can count how often one page was
    // fetched. The hash below holds one completion for each address, so asking again before the
    // answer replaces the earlier one.
    QStringList urls;
    QHash<QString, std::function<void(std::optional<QByteArray>)>> pending;

    // The returned function captures this object by pointer, so the fetcher must stay in place and
    // outlive every cache built on it. The fixtures therefore declare it before their cache.
    PageImageFetcher fetcher()
    {
        return [this](const QString &url, std::function<void(std::optional<QByteArray>)> done) {
            urls << url;
            pending.insert(url, std::move(done));
        };
    }
    // Completes one outstanding request, with a grey PNG of 60 by 85 pixels or with no body at all
    // when ok is false. Answering an address that is not waiting is a test failure, but the ASSERT
    // leaves just this helper and the calling test runs on.
    void answer(const QString &url, bool ok = true)
    {
        // The completion is taken out before it runs, so a request for the same address made from
        // inside it is stored anew and not lost.
        auto done = pending.take(url);
        ASSERT_TRUE(done) << url.toStdString();
        if (!ok)
            return done(std::nullopt);
        // At one byte per pixel this is 60 * 85 = 5100 bytes, the unit in which the cache limit
        // test sets its cap.
        QImage image(60, 85, QImage::Format_Grayscale8);
        image.fill(200);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        done(png);
    }
};

// Builds the least a viewer needs: a name for the header, a page count and the base address of the
// page images. The count is not checked here, since tests also pass zero.
FileEntity sourceFile(qint64 pages, QString proxy = u"http://pages.test/f1"_s)
{
    FileEntity f;
    f.id = u"f1"_s;
    f.name = u"scan.pdf"_s;
    f.proxy = std::move(proxy);
    f.numOfPages = pages;
    return f;
}

TEST(SourceFileViewer, PageFromOffsetRoundsHalvesUpAndReportsNoPageWithoutPages)
{
    // The offset is divided by the item height and rounded to the nearest item: 499 / 1000 stays
    // on page 1, while 500 / 1000 is a half and goes up to page 2. Results are held within 1 and
    // the page count, so 99999 gives 10 and -700 gives 1. No pages, or an item height of zero,
    // gives no page instead of a division by zero.
    struct Row {
        double offset, extent;
        qint64 pages;
        std::optional<int> page;
    };
    const Row rows[] = {
        {0, 1000, 10, 1},
        {499, 1000, 10, 1},
        {500, 1000, 10, 2},
        {1499, 1000, 10, 2},
        {1500, 1000, 10, 3},
        {99999, 1000, 10, 10},
        {-700, 1000, 10, 1},
        {1500, 1000, 0, std::nullopt},
        {1500, 1000, -3, std::nullopt},
        {1500, 0, 10, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SourceFileViewer::pageForOffset(row.offset, row.extent, row.pages), row.page)
            << row.offset << " / " << row.extent << " of " << row.pages;

    // Turns a page number counted from 1 into a list index counted from 0, so page 4 is index 3. A
    // missing, zero or negative page falls back to the first item.
    EXPECT_EQ(SourceFileViewer::startIndex(std::nullopt), 0);
    EXPECT_EQ(SourceFileViewer::startIndex(0), 0);
    EXPECT_EQ(SourceFileViewer::startIndex(-2), 0);
    EXPECT_EQ(SourceFileViewer::startIndex(4), 3);
}

struct ViewerFixture : ::testing::Test {
    UiTestWindow ui{QSize(900, 800)};
    ManualFetcher fetch;
    // Shared by the viewers a test makes, so images and failures left by one viewer are still
    // there for the next.
    PageImageCache cache{fetch.fetcher()};
    // Pages passed to the viewer's page callback, in order. Jumps asked for by the caller must not
    // turn up here.
    QList<int> reported;

    // Shows a configured viewer and returns once it has an item height, because scroll offsets
    // mean nothing before that. The default height of 480 gives items of 500. A failed wait is
    // recorded but the viewer is still returned.
    SourceFileViewer *makeViewer(std::optional<FileEntity> file, std::optional<int> initialPage,
                                 int pageHeight = 480)
    {
        auto *viewer = new SourceFileViewer(nullptr, &cache);
        viewer->setFile(std::move(file));
        viewer->setInitialPage(initialPage);
        viewer->setPageHeight(pageHeight);
        viewer->setOnPageChanged([this](int page) { reported << page; });
        ui.pageLayout->addWidget(viewer);
        viewer->show();
        EXPECT_TRUE(waitUntil([viewer] { return viewer->isVisible() && viewer->itemExtent() > 0; }));
        return viewer;
    }
};

TEST_F(ViewerFixture, StartsAtTheGivenPageAndReportsPagesWhileScrolling)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(20), 4);
    EXPECT_EQ(viewer->itemExtent(), 500);
    QScrollBar *bar = viewer->pageList()->verticalScrollBar();
    // Page 4 is index 3, and 3 * 500 = 1500.
    EXPECT_EQ(bar->value(), 1500);
    EXPECT_EQ(viewer->currentPage(), 4);
    EXPECT_TRUE(reported.isEmpty());

    bar->setValue(2249); // 4.498 items: still page 5
    bar->setValue(2250); // 4.5 items: page 6
    // From page 4 the two scrolls cross one page boundary each, so each page is reported once,
    // when it becomes current.
    EXPECT_EQ(reported, (QList<int>{5, 6}));

    // The same page again leaves the list where the user scrolled it.
    viewer->setInitialPage(4);
    QCoreApplication::processEvents(); // asserting that nothing moves
    EXPECT_EQ(bar->value(), 2250);
    viewer->setInitialPage(2);
    // Page 2 is index 1, so its top lies at 500. The jump may be carried out after the call
    // returns, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return bar->value() == 500; }));
    EXPECT_EQ(viewer->currentPage(), 2);
    EXPECT_EQ(reported, (QList<int>{5, 6})) << "a jump from the caller is not reported back";
}

TEST_F(ViewerFixture, AbsentOrOutOfRangeInitialPageStartsAtTheTop)
{
    for (std::optional<int> page : {std::optional<int>(), std::optional<int>(0), std::optional<int>(-5)}) {
        SourceFileViewer *viewer = makeViewer(sourceFile(5), page);
        EXPECT_EQ(viewer->pageList()->verticalScrollBar()->value(), 0);
        EXPECT_EQ(viewer->currentPage(), 1);
        // Each round removes its viewer so the next one is laid out without a neighbour taking
        // part of the height.
        delete viewer;
    }
}

TEST_F(ViewerFixture, ResizingKeepsTheFirstItemHeight)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(5), 1, 480);
    // The item height is fixed by the first layout: neither a new page height nor a larger window
    // changes it from 480 + 20. Were it to change, the offset the user had scrolled to would point
    // at another page.
    viewer->setPageHeight(900);
    ui.window->resize(1280, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer->itemExtent(), 500);
}

TEST_F(ViewerFixture, FetchesOnlyVisiblePagesFromTheProxyAndDropsQueuedOnesScrolledAway)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(1000), 7);
    // Page 7 and its neighbours, from the proxy followed by "/?page=".
    EXPECT_TRUE(fetch.urls.contains(u"http://pages.test/f1/?page=7"_s));
    // Pages 7 and 8 can fill a window 800 high with items of 500. One neighbour on either side
    // widens the allowed range to 6 to 9.
    for (const QString &url : fetch.urls) {
        const int page = url.section(u'=', -1).toInt();
        EXPECT_GE(page, 6);
        EXPECT_LE(page, 9);
    }
    fetch.answer(u"http://pages.test/f1/?page=7"_s);
    // A good reply still has to be decoded, so its status is waited for. The failed reply below
    // has nothing to decode and shows its status right after the answer.
    EXPECT_TRUE(waitUntil(
        [&] { return cache.status(u"http://pages.test/f1/?page=7"_s) == PageImageCache::Status::ready; }));
    fetch.answer(u"http://pages.test/f1/?page=8"_s, false);
    EXPECT_EQ(cache.status(u"http://pages.test/f1/?page=8"_s), PageImageCache::Status::failed);

    // Jumping far away: nothing near page 7 waits any longer, and no more than a few fetch at once.
    const qsizetype before = fetch.urls.size();
    // Offset 900 * 500 puts index 900, which is page 901, at the top. Its neighbour above is page
    // 900, the lowest number the new requests may carry.
    viewer->pageList()->verticalScrollBar()->setValue(900 * 500);
    EXPECT_LE(cache.inFlight(), PageImageCache::kMaxInFlight);
    for (qsizetype i = before; i < fetch.urls.size(); ++i)
        EXPECT_GE(fetch.urls[i].section(u'=', -1).toInt(), 900);
    // Bounds the whole test: both places in a file of 1000 pages together cost at most 20
    // requests.
    EXPECT_LE(fetch.urls.size(), 20);
}

TEST_F(ViewerFixture, FetchesOnlyWebAddressesAndBoundsItsCache)
{
    // The cap is 10200 bytes, room for two of the fetcher's pages at one byte per pixel, so the
    // third has to push out the first.
    PageImageCache small(fetch.fetcher(), 60 * 85 * 2);
    // A local file, a script and an address without a scheme all fail inside the cache. The
    // fetcher is not called for them, which the empty address list below proves.
    for (const QString &url :
         {u"file:///etc/passwd/?page=1"_s, u"javascript:alert(1)/?page=1"_s, u"/?page=1"_s}) {
        small.request(url);
        EXPECT_EQ(small.status(url), PageImageCache::Status::failed) << url.toStdString();
    }
    EXPECT_TRUE(fetch.urls.isEmpty());
    for (int page = 1; page <= 3; ++page) {
        const QString url = u"https://pages.test/f/?page="_s + QString::number(page);
        small.request(url);
        fetch.answer(url);
        // Waiting for each decode keeps the pages entering in the order 1, 2, 3, which makes page
        // 1 the oldest when room runs out.
        EXPECT_TRUE(waitUntil([&] { return small.decoding() == 0; }));
    }
    EXPECT_LE(small.costBytes(), small.capBytes());
    // A page pushed out counts as missing, not as failed.
    EXPECT_EQ(small.status(u"https://pages.test/f/?page=1"_s), PageImageCache::Status::missing);
}

TEST_F(ViewerFixture, WithoutFileOrWhileLoadingShowsTheLoadingLineAndTheHeaderOnlyWithClose)
{
    SourceFileViewer *viewer = makeViewer(std::nullopt, 1);
    EXPECT_TRUE(viewer->isShowingLoading());
    EXPECT_FALSE(viewer->hasHeader());
    // Pop-out and dock-back handlers do not bring up a header by themselves; the close handler
    // does.
    viewer->setOnPopOut([] {});
    viewer->setOnDockBack([] {});
    EXPECT_FALSE(viewer->hasHeader());
    viewer->setOnClose([] {});
    EXPECT_TRUE(viewer->hasHeader());
    EXPECT_EQ(viewer->headerTitle(), u"--"_s);
    viewer->setFile(sourceFile(3));
    EXPECT_FALSE(viewer->isShowingLoading());
    EXPECT_EQ(viewer->headerTitle(), u"scan.pdf"_s);
    // The loading flag wins over a file that is already set.
    viewer->setLoading(true);
    EXPECT_TRUE(viewer->isShowingLoading());

    // A file whose pages do not exist yet says so instead of loading for ever, and fetches nothing.
    fetch.urls.clear();
    viewer->setLoading(false);
    viewer->setFile(sourceFile(3, u""_s));
    EXPECT_TRUE(viewer->isShowingNoSource());
    EXPECT_FALSE(viewer->isShowingLoading());
    // The addresses were cleared before the switch, so requests made for the earlier file do not
    // count here.
    EXPECT_TRUE(fetch.urls.isEmpty());
}

TEST_F(ViewerFixture, AFileWithoutPagesShowsAnEmptyListAndReportsNoPage)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(0), 1);
    EXPECT_EQ(viewer->pageList()->verticalScrollBar()->maximum(), 0);
    // With no items the scroll range is zero, so the bar clamps 3000 back to 0 and no page change
    // follows.
    viewer->pageList()->verticalScrollBar()->setValue(3000);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(fetch.urls.isEmpty());
}

TEST_F(ViewerFixture, ClickingALoadedPageOpensItZoomable)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(3), 1);
    fetch.answer(u"http://pages.test/f1/?page=1"_s);
    ASSERT_TRUE(waitUntil([&] { return viewer->pageList()->isPageDrawn(1); }));
    viewer->openZoom(1);
    ASSERT_NE(viewer->zoomView(), nullptr);
    // The zoom is held between 1 and 4: 9 comes back as 4.0 and 0.2 as 1.0.
    viewer->zoomView()->setZoom(9);
    EXPECT_EQ(viewer->zoomView()->zoom(), 4.0);
    viewer->zoomView()->setZoom(0.2);
    EXPECT_EQ(viewer->zoomView()->zoom(), 1.0);
    EXPECT_EQ(viewer->zoomView()->tag(), u"1"_s);
}

TEST_F(ViewerFixture, AFailedPageIsTriedAgainByANewViewerAndByItsRetry)
{
    const QString page1 = u"http://pages.test/f1/?page=1"_s;
    SourceFileViewer *first = makeViewer(sourceFile(3), 1);
    fetch.answer(page1, false);
    EXPECT_EQ(cache.status(page1), PageImageCache::Status::failed);
    // The same viewer does not hammer the service while the user scrolls past the broken page.
    first->pageList()->verticalScrollBar()->setValue(10);
    // An offset of 10 keeps page 1 in sight, yet the cached failure stops another request.
    EXPECT_EQ(fetch.urls.count(page1), 1);
    delete first;

    // The file opened again: a new viewer tries once more.
    SourceFileViewer *second = makeViewer(sourceFile(3), 1);
    // The failure is still in the shared cache, so opening the file again has to look past it. The
    // count of requests goes from 1 to 2 here and to 3 after the click below.
    EXPECT_EQ(fetch.urls.count(page1), 2);
    fetch.answer(page1, false);
    EXPECT_EQ(cache.status(page1), PageImageCache::Status::failed);

    // A click on the failed item is its retry.
    SourcePageList *list = second->pageList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->imageRect(1).center());
    EXPECT_EQ(fetch.urls.count(page1), 3);
    // The click takes the page from failed straight to loading, with no event processing in
    // between.
    EXPECT_EQ(cache.status(page1), PageImageCache::Status::loading);
    fetch.answer(page1);
    EXPECT_TRUE(waitUntil([&] { return list->isPageDrawn(1); }));
}

TEST_F(ViewerFixture, ClearingForgetsImagesFailuresAndRepliesStillOnTheirWay)
{
    const QString a = u"http://pages.test/a/?page=1"_s, b = u"http://pages.test/b/?page=1"_s,
                  c = u"http://pages.test/c/?page=1"_s;
    for (const QString &url : {a, b, c})
        cache.request(url);
    // Brings the three addresses into different states before the clear: a is ready, b has failed
    // and c is still waiting for its reply.
    fetch.answer(a);
    fetch.answer(b, false);
    ASSERT_TRUE(waitUntil([&] { return cache.status(a) == PageImageCache::Status::ready; }));
    cache.clear();
    for (const QString &url : {a, b, c})
        EXPECT_EQ(cache.status(url), PageImageCache::Status::missing) << url.toStdString();
    EXPECT_EQ(cache.costBytes(), 0);
    // A reply that comes back after the clear belongs to the last user: it is not kept.
    fetch.answer(c);
    QCoreApplication::processEvents();
    // A late reply might still be decoding, and a status read too early would be missing for the
    // wrong reason. The check counts once no decode is left.
    EXPECT_TRUE(waitUntil([&] { return cache.decoding() == 0; }));
    EXPECT_EQ(cache.status(c), PageImageCache::Status::missing);
}

TEST_F(ViewerFixture, PagesAreDecodedAndScaledOffTheUiThreadBehindAnAnimatedStandIn)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(2), 1);
    SourcePageList *list = viewer->pageList();
    EXPECT_TRUE(list->isLoadingAnimated()) << "the fading line stands in while the page loads";
    fetch.answer(u"http://pages.test/f1/?page=1"_s);
    ASSERT_TRUE(waitUntil([&] { return list->isPageDrawn(1); }));
    // Page 2 is partly in sight as well, so the animation can stop only after both pages are
    // drawn.
    fetch.answer(u"http://pages.test/f1/?page=2"_s);
    ASSERT_TRUE(waitUntil([&] { return list->isPageDrawn(2); }));
    EXPECT_FALSE(list->isLoadingAnimated());

    // A body that is no image fails its page alone.
    const QString bad = u"http://pages.test/x/?page=1"_s;
    // Asked of the cache directly, under an address the viewer does not show, so the pages already
    // drawn play no part.
    cache.request(bad);
    auto done = fetch.pending.take(bad);
    ASSERT_TRUE(done);
    done(QByteArray("{\"detail\": \"not an image\"}"));
    // The fetch itself succeeded here and the failure comes from decoding, so it arrives later and
    // must be waited for.
    EXPECT_TRUE(waitUntil([&] { return cache.status(bad) == PageImageCache::Status::failed; }));
}

TEST_F(ViewerFixture, CtrlWheelAndPinchZoomAPageInPlaceAndSpringBackWhenReleased)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(3), 1);
    SourcePageList *list = viewer->pageList();
    fetch.answer(u"http://pages.test/f1/?page=1"_s);
    ASSERT_TRUE(waitUntil([&] { return list->isPageDrawn(1); }));
    const QPointF at = list->imageRect(1).center();
    QScrollBar *bar = list->verticalScrollBar();
    const int offset = bar->value();
    // Sends wheel events to the viewport at the centre of page 1. One notch is an angle delta of
    // 120, Qt's usual unit, and negative notches zoom out.
    auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list->viewport(), &event);
    };

    wheel(1, Qt::ControlModifier);
    EXPECT_EQ(list->zoomedPage(), 1);
    EXPECT_DOUBLE_EQ(list->inPlaceZoom(), 1.25);
    EXPECT_EQ(bar->value(), offset) << "Ctrl+wheel zooms instead of scrolling";
    // Far more notches than the range holds, in both directions, to show that the zoom stops at
    // its limits.
    wheel(20, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(list->inPlaceZoom(), SourcePageList::kMaxZoom);
    wheel(-40, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(list->inPlaceZoom(), SourcePageList::kMinZoom);
    wheel(2, Qt::ControlModifier);
    EXPECT_GT(list->inPlaceZoom(), 1.5);
    // Letting Ctrl go springs the page back.
    QTest::keyRelease(ui.window.get(), Qt::Key_Control);
    // The spring back takes time, so the end state is waited for. Pages count from 1, so a zoomed
    // page of 0 means none.
    EXPECT_TRUE(waitUntil([&] { return list->zoomedPage() == 0 && list->inPlaceZoom() == 1.0; }));

    // A two-finger pinch on a touchpad: zooms while the fingers move, springs back when they leave.
    const auto *device = QPointingDevice::primaryPointingDevice();
    // Sends a native touchpad gesture of two fingers at the same point. For a zoom the value is
    // the change since the last event, not the total scale.
    auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, device, 2, at, at, list->viewport()->mapToGlobal(at), value,
                                  QPointF());
        QCoreApplication::sendEvent(list->viewport(), &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.5);
    gesture(Qt::ZoomNativeGesture, 0.5);
    // Each step multiplies the zoom by 1 + 0.5, so two steps give 1.5 * 1.5 = 2.25 and not 2.0.
    EXPECT_DOUBLE_EQ(list->inPlaceZoom(), 2.25);
    EXPECT_EQ(bar->value(), offset);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_TRUE(waitUntil([&] { return list->zoomedPage() == 0 && list->inPlaceZoom() == 1.0; }));

    // A page still loading does not zoom.
    bar->setValue(bar->maximum());
    const QPointF last = list->imageRect(3).center();
    // Built by hand because the wheel helper is tied to the centre of page 1. Page 3 has had no
    // answer, so there is no image to zoom.
    QWheelEvent event(last, list->viewport()->mapToGlobal(last), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &event);
    EXPECT_EQ(list->zoomedPage(), 0);
}

TEST_F(ViewerFixture, ALongNameIsCutWithAnEllipsisAndShownWholeInItsTooltip)
{
    FileEntity file = sourceFile(3);
    file.name = u"Deposition of Dr. Margaret Holloway-Fitzgerald, volume three, with exhibits 14 to 92 and "
                u"the errata sheets of both sessions.pdf"_s;
    SourceFileViewer *viewer = makeViewer(file, 1);
    // Without a close handler there is no header, and so no visible title to measure.
    viewer->setOnClose([] {});
    ui.window->resize(500, 800);
    QLabel *title = viewer->titleLabel();
    // The cut depends on the label's final width, so the narrower layout has to settle before the
    // text is examined.
    ASSERT_TRUE(waitUntil([&] { return title->isVisible() && title->width() < 400; }));
    ASSERT_TRUE(waitUntil([&] { return title->text().contains(QChar(0x2026)); }))
        << title->text().toStdString();
    EXPECT_TRUE(title->text().startsWith(u"Deposition"_s));
    EXPECT_TRUE(title->text().endsWith(u".pdf"_s)) << "the kind of file stays in sight";
    // Measures the cut text in the label's own font, which proves it fits and not just that it
    // holds an ellipsis.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
    EXPECT_EQ(title->toolTip(), file.name);
    // The header keeps the whole name; only the text drawn in the label is cut.
    EXPECT_EQ(viewer->headerTitle(), file.name);

    // A name that fits is shown whole, as text even when it looks like markup.
    file.name = u"<b>notes</b>.pdf"_s;
    viewer->setFile(file);
    EXPECT_EQ(title->text(), file.name);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // Nothing was cut, so a tooltip would just repeat the title. It also shows that the long
    // name's tooltip was removed.
    EXPECT_TRUE(title->toolTip().isEmpty());
}

// The relative luminance of a colour, and the contrast of two, as the accessibility guidelines count them.
double luminance(const QColor &c)
{
    // Undoes the screen encoding of one colour channel: a straight line for very dark values and a
    // power curve above them.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter and the result is
    // at least 1. Adding 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ViewerFixture, AClickedPageFillsTheWindowOverADarkVeilWithAVisibleClose)
{
    SourceFileViewer *viewer = makeViewer(sourceFile(3), 1);
    SourcePageList *list = viewer->pageList();
    fetch.answer(u"http://pages.test/f1/?page=1"_s);
    ASSERT_TRUE(waitUntil([&] { return list->isPageDrawn(1); }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->imageRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return viewer->zoomView() && viewer->zoomView()->isVisible(); }));
    PageZoomView *zoom = viewer->zoomView();
    // The zoomed page covers the whole window, not just the area of the viewer that opened it.
    EXPECT_EQ(zoom->geometry(), ui.window->rect());

    const QImage shown = ui.window->grab().toImage();
    // Beside the page, the veil.
    const QColor veil = shown.pixelColor(5, shown.height() - 5);
    EXPECT_LT(luminance(veil), 0.05) << veil.name().toStdString();
    // The close button's cross stands out from the veil around it.
    QToolButton *close = zoom->closeButton();
    ASSERT_TRUE(close->isVisible());
    // The button's place is mapped into window coordinates, because the grabbed picture shows the
    // window.
    const QRect button(close->mapTo(ui.window.get(), QPoint(0, 0)), close->size());
    // Starts from the veil, so a cross no lighter than its surroundings gives a contrast of 1 and
    // fails the check below.
    QColor lightest = veil;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            if (luminance(shown.pixelColor(x, y)) > luminance(lightest))
                lightest = shown.pixelColor(x, y);
    // On a pure black veil the cross needs a luminance of at least 7 * 0.05 - 0.05 = 0.30, and a
    // lighter veil demands more.
    EXPECT_GE(contrast(lightest, veil), 7.0) << lightest.name().toStdString();
    EXPECT_EQ(close->toolTip(), u"Close"_s);

    // Closing gives the keys back to the pages.
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !viewer->zoomView(); }));
    EXPECT_TRUE(waitUntil([&] { return list->hasFocus(); }));
}

TEST_F(ViewerFixture, AClickGivesThePagesTheKeysThatMoveThroughThem)
{
    // Another field has the keys, as the chat input has beside the viewer.
    auto *other = new QLineEdit;
    ui.pageLayout->addWidget(other);
    SourceFileViewer *viewer = makeViewer(sourceFile(300), 1);
    SourcePageList *list = viewer->pageList();
    other->setFocus();
    ASSERT_TRUE(waitUntil([&] { return other->hasFocus(); }));
    QScrollBar *bar = list->verticalScrollBar();
    // Read from the bar because the page step depends on the layout. The two must differ, or Page
    // Down and Down could not be told apart below.
    const int page = bar->pageStep(), step = bar->singleStep();
    ASSERT_GT(page, step);

    // Beside the page's image: a click that opens nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(list->hasFocus());
    QWindow *window = ui.window->windowHandle();
    // Sends the key to the window, not to the list, so it goes wherever the focus is, as a real
    // key press would. Returns the scroll offset after the key.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, key, modifiers);
        return bar->value();
    };
    // Each check starts from the offset the previous key left, so the order of these lines
    // matters.
    EXPECT_EQ(press(Qt::Key_PageDown), page);
    EXPECT_EQ(press(Qt::Key_Down), page + step);
    EXPECT_EQ(press(Qt::Key_Up), page);
    EXPECT_EQ(press(Qt::Key_Space), 2 * page);
    EXPECT_EQ(press(Qt::Key_Space, Qt::ShiftModifier), page);
    EXPECT_EQ(press(Qt::Key_PageUp), 0);
    EXPECT_EQ(press(Qt::Key_End), bar->maximum());
    // The last page may be unable to reach the top of the viewport, so depending on its height the
    // end reports page 299 or 300.
    EXPECT_GE(reported.last(), 299);
    EXPECT_EQ(press(Qt::Key_Home), 0);
    EXPECT_EQ(other->text(), QString()) << "no key reached the other field";

    // Ctrl with plus and minus zooms the page in sight, and the zoom stays once the keys are let go;
    // Ctrl+0, or a scroll, ends it.
    fetch.answer(u"http://pages.test/f1/?page=1"_s);
    ASSERT_TRUE(waitUntil([&] { return list->isPageDrawn(1); }));
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(list->zoomedPage(), 1);
    EXPECT_DOUBLE_EQ(list->inPlaceZoom(), 1.25);
    // The equals key counts as plus, so zooming in needs no Shift. One step in and one step out
    // lead back to 1.25.
    press(Qt::Key_Equal, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    processEventsFor(std::chrono::milliseconds(250)); // a spring back would be over by now
    EXPECT_DOUBLE_EQ(list->inPlaceZoom(), 1.25);
    EXPECT_EQ(bar->value(), 0) << "zooming does not scroll";
    press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(list->zoomedPage(), 0);
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(press(Qt::Key_PageDown), page);
    EXPECT_EQ(list->zoomedPage(), 0);
}

// --- Open file view -----------------------------------------------------------------------------------

struct FileViewFixture : ::testing::Test {
    UiTestWindow ui{QSize(1280, 900)};
    ManualFetcher fetch;
    PageImageCache cache{fetch.fetcher()};
    // Stands in for the holder of the documents state: it keeps the state a test sets and records
    // the events the view sends.
    FakeTree tree{DocumentsTree::Kind::caseTree};

    // Opens a file at page 1 in a view of fixed width. The state is set before the view is built,
    // so the view starts with the file selected. The width decides the page height and with it
    // every offset used below.
    FileView *openFile(qint64 pages, int width = 924)
    {
        DocumentsTreeFields state = fields({});
        FileEntity f = sourceFile(pages);
        state.selectedSourceFile = f;
        state.selectedPage = 1;
        tree.setState(state);
        auto *view = new FileView(&tree, nullptr, &cache);
        view->setFixedWidth(width);
        ui.pageLayout->addWidget(view);
        view->show();
        EXPECT_TRUE(waitUntil([view] { return view->viewer()->itemExtent() > 0; }));
        return view;
    }
};

TEST_F(FileViewFixture, ListsEveryPageAndAClickStoresAndShowsIt)
{
    FileView *view = openFile(12);
    // 924 wide: 100 for the list, 2 at each side of the viewer, 820 for the viewer.
    EXPECT_EQ(FileView::pageHeightFor(820), 1062);
    EXPECT_EQ(view->viewer()->itemExtent(), 1062 + 20);
    ASSERT_EQ(view->pageList()->model()->rowCount(), 12);
    EXPECT_EQ(view->pageList()->model()->index(0, 0).data().toString(), u"PAGE 1"_s);
    EXPECT_EQ(view->pageList()->model()->index(11, 0).data().toString(), u"PAGE 12"_s);

    const QRect row5 = view->pageList()->visualRect(view->pageList()->model()->index(4, 0));
    QTest::mouseClick(view->pageList()->viewport(), Qt::LeftButton, {}, row5.center());
    EXPECT_EQ(view->highlightedPage(), 5);
    // The click moves the highlight at once but only sends an event for the page. The test then
    // plays the holder and stores it.
    ASSERT_EQ(tree.sent<documents::SelectFilePageEvent>().size(), 1);
    EXPECT_EQ(tree.sent<documents::SelectFilePageEvent>().first().page, 5);
    // The holder stores the page; the viewer brings it to the top.
    DocumentsTreeFields state = *tree.state;
    state.selectedPage = 5;
    tree.setState(state);
    // Page 5 is index 4, so its top lies at 4 * 1082 = 4328.
    EXPECT_TRUE(
        waitUntil([&] { return view->viewer()->pageList()->verticalScrollBar()->value() == 4 * 1082; }));
}

TEST_F(FileViewFixture, ScrollingMovesOnlyTheHighlight)
{
    FileView *view = openFile(12);
    view->viewer()->pageList()->verticalScrollBar()->setValue(2 * 1082);
    EXPECT_EQ(view->highlightedPage(), 3);
    // The highlight goes to page 3 without an event, so a page reached by scrolling is not stored
    // as the selected one.
    EXPECT_TRUE(tree.events.isEmpty());
}

TEST_F(FileViewFixture, ANarrowWindowHasNoPageList)
{
    ui.window->resize(420, 800);
    FileView *view = openFile(12, 400);
    EXPECT_FALSE(view->pageList()->isVisible());
    // With no list the viewer gets the full 400 less 2 at each side, which leaves 396.
    EXPECT_EQ(view->viewer()->itemExtent(), FileView::pageHeightFor(396) + 20);
}

} // namespace
} // namespace vesparo::test
