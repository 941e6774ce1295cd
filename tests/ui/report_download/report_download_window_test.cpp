/*
 * Drives the export menus and the download window together against a fake status service and a
 * clock the tests move by hand. Choosing a format in a menu adds an entry to the shared bloc, the
 * bloc asks the board for that report's status, and the window shows the bloc's entries on its own
 * refresh. A test therefore sets the board first, advances the clock so the entries look again,
 * and refreshes before it reads the header or the rows. Links go to a recording opener, so no
 * browser is started.
 */
#include "bloc/report_download/report_download_bloc.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/report_download/download_menu_button.h"
#include "presentation/report_download/report_download_item.h"
#include "presentation/report_download/report_download_list_model.h"
#include "presentation/report_download/report_download_window.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "ui/ui_test_window.h"

#include <QAbstractButton>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <deque>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace report_download;

// The service's status answers per report: "processing" until a test says "ready".
struct StatusBoard {
    // A report id without an entry reads as "processing", so an empty board means that nothing is
    // ready.
    QHash<QString, QString> status;
    // Counts the status requests of all reports together; exportAs compares it to see that a new
    // export has asked at least once.
    int calls = 0;
};

// Both parameters are taken by value, so the coroutine frame holds its own copies and does not
// depend on the lambda that called it.
QCoro::Task<std::optional<QString>> statusOf(std::shared_ptr<StatusBoard> board, QString reportId)
{
    ++board->calls;
    co_return board->status.value(reportId, u"processing"_s);
}

ReportEntity report(const QString &id, const QString &name)
{
    ReportEntity r;
    r.caseId = u"case-1"_s;
    r.id = id;
    r.name = name;
    r.status = u"ready"_s;
    r.downloadLink = u"https://files.test/"_s + id + u".pdf"_s;
    r.downloadLinkDocx = u"https://files.test/"_s + id + u".docx"_s;
    r.downloadLinkCsv = u"https://files.test/"_s + id + u".csv"_s;
    return r;
}

// The window in a plain page with an upload-window stand-in beside it, over a tracker on the test's clock.
class ReportDownloadWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda copies the shared pointer instead of capturing the fixture, so each fetcher
        // keeps the board alive by itself. Readiness is looked up by report id alone, hence two
        // formats of one report become ready together.
        downloads = ReportDownloadBloc::create<ReportDownloadBloc>(
            [board = board](const QString &, const QString &reportId) -> ReportStatusFetcher {
                return [board, reportId] { return statusOf(board, reportId); };
            },
            w.clock);
        neighbour = new QWidget(w.page);
        neighbour->setGeometry(w.page->width() - 326, w.page->height() - 120, 316, 120);
        neighbour->setAttribute(Qt::WA_StyledBackground);
        neighbour->setStyleSheet(u"background: #e4e7ec; border-radius: 10px;"_s);
        neighbour->hide();
        // The window gets the same clock as the bloc, so one advance moves both the status checks
        // and the window's refresh.
        window = new ReportDownloadWindow(
            downloads, nullptr, w.clock, [] { return u"/home/cases"_s; }, w.page);
        window->setNeighbour(neighbour);
        // Returning true reports the address as opened; the list keeps the order and the repeats.
        setExternalUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    // The opener is global and its lambda captures this fixture, so it has to be cleared before
    // the fixture goes away.
    void TearDown() override { setExternalUrlOpener({}); }

    // Adds an export button for one report to the page. A section turns it into a section export,
    // and every choice made through it raises the selected count.
    DownloadMenuButton *menu(const ReportEntity &r, std::optional<QString> section = std::nullopt)
    {
        auto *button = new DownloadMenuButton(
            r, downloads, nullptr,
            {.sectionHeader = std::move(section), .onSelected = [this] { ++selected; }}, w.page);
        w.pageLayout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
        return button;
    }
    // Chooses a format and returns once a status request newer than this call has been made and
    // the window shows. Taking the count first matters for later exports, when the window is
    // already visible. A failed assertion here leaves only the helper; the test itself runs on.
    void exportAs(DownloadMenuButton *button, const QString &type)
    {
        const int before = board->calls;
        button->choose(type);
        ASSERT_TRUE(test::waitUntil([&] { return board->calls > before && window->isVisible(); }));
    }
    // Lets the entries' timers run, then the window's refresh.
    void advance(std::chrono::milliseconds by)
    {
        w.clock->advance(by);
        // Moving the clock only starts the work. Waiting for the bloc to go idle makes sure the
        // answers have landed before a test looks at the entries.
        ASSERT_TRUE(test::waitUntil([&] { return downloads->isIdle(); }));
    }
    // Past the window's next refresh, which shows what changed in place.
    void refresh()
    {
        w.clock->advance(ReportDownloadWindow::kRefreshDelay);
        ASSERT_TRUE(test::waitUntil([&] { return downloads->isIdle(); }));
        // Delivers events still queued after the bloc has settled, so the header and the rows are
        // up to date for the next line.
        QCoreApplication::processEvents();
    }
    QString rowTitle(int row) const { return window->model()->index(row).data(Qt::DisplayRole).toString(); }

    test::UiTestWindow w;
    std::shared_ptr<StatusBoard> board = std::make_shared<StatusBoard>();
    std::shared_ptr<ReportDownloadBloc> downloads;
    QWidget *neighbour = nullptr;
    ReportDownloadWindow *window = nullptr;
    QList<QUrl> opened;
    int selected = 0;
};

TEST_F(ReportDownloadWindowTest, HeaderCountsTheReadyEntriesAndRefreshesUntilAllAre)
{
    EXPECT_FALSE(window->isVisible()); // nothing exported yet
    auto *one = menu(report(u"r1"_s, u"Medical Chronology"_s));
    auto *two = menu(report(u"r2"_s, u"Deposition Summary"_s), u"Findings"_s);
    EXPECT_EQ(one->items(), (QList<std::pair<QString, QString>>{
                                {u"Pdf"_s, u"pdf"_s}, {u"Docx"_s, u"docx"_s}, {u"Csv"_s, u"csv"_s}}));
    EXPECT_EQ(two->menuButton()->button()->toolTip(), u"Export Section");

    exportAs(one, u"pdf"_s);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(window->title(), u"Preparing...");
    // The first number is the ready entries plus one while something is still being prepared: none
    // of one ready gives (1/1), none of two (1/2), one of two (2/2).
    EXPECT_EQ(window->counter(), u"(1/1)");
    {
        // While something is prepared the window asks for a fresh state once a second.
        QObject context;
        int emitted = 0;
        QObject::connect(downloads.get(), &BlocBase::stateChanged, &context, [&] { ++emitted; });
        w.clock->advance(999ms);
        test::processEventsFor(30ms); // only to show that nothing is asked for yet
        EXPECT_EQ(emitted, 0);
        // 999 ms and this one make the full 1000 ms, which pins the period from both sides.
        w.clock->advance(1ms);
        ASSERT_TRUE(test::waitUntil([&] { return emitted == 1; }));
    }
    exportAs(two, u"docx"_s);
    EXPECT_EQ(window->counter(), u"(1/2)");
    EXPECT_FALSE(window->checkShown());
    EXPECT_FALSE(window->closeButton()->isEnabled());
    ASSERT_EQ(window->model()->rowCount(), 2);
    EXPECT_EQ(rowTitle(0), u"(pdf) Medical Chronology");
    EXPECT_EQ(rowTitle(1), u"(docx) Deposition Summary"); // a section export keeps the report's name
    EXPECT_EQ(downloads->downloads().at(1)->downloadUrl,
              u"https://files.test/r2.docx?latest=true&section=Findings"_s);

    // Eleven progress steps read 10 %.
    advance(6s * 11);
    // The clock has moved 66 seconds, one step for every 6, but the row takes over the new
    // percentage only with the window's refresh.
    refresh();
    EXPECT_EQ(window->model()->index(0).data(ReportDownloadListModel::PercentRole).toString(), u"10%");

    // One of two ready: the counter reads (2/2) and closing stays off.
    EXPECT_TRUE(window->refreshPending());
    // The board changes before the clock moves, so the check that falls within the next five
    // seconds already reads "ready".
    board->status.insert(u"r1"_s, u"ready"_s);
    advance(5s);
    ASSERT_TRUE(downloads->downloads().at(0)->isReady());
    refresh();
    EXPECT_EQ(window->title(), u"Preparing...");
    EXPECT_EQ(window->counter(), u"(2/2)");
    EXPECT_FALSE(window->closeButton()->isEnabled());

    // Both ready: the title and the check, closing allowed, and no more refreshes.
    board->status.insert(u"r2"_s, u"ready"_s);
    advance(5s);
    refresh();
    EXPECT_EQ(window->title(), u"Ready to download");
    EXPECT_TRUE(window->checkShown());
    EXPECT_EQ(window->counter(), QString());
    EXPECT_TRUE(window->closeButton()->isEnabled());
    EXPECT_FALSE(window->refreshPending());
    int emitted = 0;
    QObject::connect(downloads.get(), &BlocBase::stateChanged, [&] { ++emitted; });
    // Ten seconds would be ten refreshes if the timer were still running, so a count of zero shows
    // it has stopped.
    w.clock->advance(10s);
    test::processEventsFor(30ms); // only to show that nothing more is asked for
    EXPECT_EQ(emitted, 0);

    // Close takes the ready entries and hides the window; the next export brings it back alone.
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !window->isVisible(); }));
    EXPECT_TRUE(downloads->downloads().isEmpty());
    exportAs(one, u"csv"_s);
    // One row, not three: the entries taken by closing do not return with the new export.
    EXPECT_EQ(window->model()->rowCount(), 1);
    EXPECT_EQ(rowTitle(0), u"(csv) Medical Chronology");
}

TEST_F(ReportDownloadWindowTest, MinimizedShowsTheHeaderOnlyAndStillCounts)
{
    auto *one = menu(report(u"r1"_s, u"Medical Chronology"_s));
    exportAs(one, u"pdf"_s);
    exportAs(one, u"docx"_s);
    // Measured while both rows are shown, since the comparison below needs the height before the
    // list is folded away.
    const int expandedHeight = window->height();
    QTest::mouseClick(window->arrowButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->list()->isHidden(); }));
    EXPECT_LT(window->height(), expandedHeight);
    board->status.insert(u"r1"_s, u"ready"_s);
    advance(5s);
    // Both entries are of r1: both ready at their next check; the refresh runs while minimized too.
    refresh();
    EXPECT_EQ(window->title(), u"Ready to download");
    QTest::mouseClick(window->arrowButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !window->list()->isHidden(); }));
}

TEST_F(ReportDownloadWindowTest, DownloadOpensOnlyWebAddresses)
{
    ReportEntity r = report(u"r1"_s, u"Medical Chronology"_s);
    // The entity accepts any text as a link; the scheme is judged when a download is opened. These
    // two rows are exported and become ready like the first.
    r.downloadLinkDocx = u"javascript:alert(1)"_s;
    r.downloadLinkCsv = u"file:///etc/passwd"_s;
    auto *button = menu(r);
    board->status.insert(u"r1"_s, u"ready"_s);
    exportAs(button, u"pdf"_s);
    exportAs(button, u"docx"_s);
    exportAs(button, u"csv"_s);
    // The board said "ready" before the exports, so their first check settles them and only the
    // display has to catch up.
    refresh();
    ASSERT_EQ(window->title(), u"Ready to download");

    // The row's button, pressed where it is drawn.
    window->list()->doItemsLayout();
    const QRect row = window->list()->visualRect(window->model()->index(0));
    QTest::mouseClick(window->list()->viewport(), Qt::LeftButton, {},
                      ReportDownloadItem::downloadButtonRect(row).center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).toString(QUrl::FullyEncoded), u"https://files.test/r1.pdf?latest=true");
    window->download(0); // again: opens again
    EXPECT_EQ(opened.size(), 2);

    // Rows 1 and 2 are the docx and csv exports with the replaced links, so the count has to stay
    // at the two openings of the pdf.
    window->download(1);
    window->download(2);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ReportDownloadWindowTest, ARowMenuOffersTheFormatsTheReportHas)
{
    // A format is offered only when its link is filled: no link gives an empty menu, the docx link
    // alone gives one item.
    ReportEntity none = report(u"r0"_s, u"Empty"_s);
    none.downloadLink.clear();
    none.downloadLinkDocx.clear();
    none.downloadLinkCsv.clear();
    EXPECT_TRUE(DownloadMenuButton::menuConfig(none, downloads).itemBuilder().isEmpty());
    ReportEntity docxOnly = none;
    docxOnly.downloadLinkDocx = u"https://files.test/r0.docx"_s;
    EXPECT_EQ(DownloadMenuButton::menuConfig(docxOnly, downloads).itemBuilder().size(), 1);

    // Opened under a painted slot, the menu starts the export and then runs the caller's action.
    PopupMenuAnchor anchor;
    // Uses the menu configuration without a button, as a row that is painted and has no widget of
    // its own would.
    anchor.open(w.page, QRect(20, 20, 40, 40),
                DownloadMenuButton::menuConfig(report(u"r1"_s, u"Medical Chronology"_s), downloads,
                                               std::nullopt, [this] { ++selected; }));
    ASSERT_TRUE(anchor.isOpen());
    const auto items = anchor.menu()->findChildren<QAbstractButton *>();
    // The entry is found by its text, so the test does not depend on the order of the popup's
    // children.
    const auto csv = std::find_if(items.cbegin(), items.cend(),
                                  [](const QAbstractButton *b) { return b->text() == u"Csv"; });
    ASSERT_NE(csv, items.cend());
    QTest::mouseClick(*csv, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(rowTitle(0), u"(csv) Medical Chronology");
}

TEST_F(ReportDownloadWindowTest, StandsLeftOfTheUploadWindowWhenItShows)
{
    auto *one = menu(report(u"r1"_s, u"Medical Chronology"_s));
    exportAs(one, u"pdf"_s);
    // QRect::right() is the last column inside the rectangle, hence the + 1, and the card ends 8
    // pixels before its widget does. A widget whose right() is 1271 has its card edge at 1264.
    const int cardRight = window->geometry().right() - 8 + 1;
    EXPECT_EQ(cardRight, w.page->width() - ReportDownloadWindow::kRightInset);
    EXPECT_EQ(window->geometry().bottom(), w.page->height() - 1);
    neighbour->show();
    // Checked without a wait, so the window must have moved by the time show() returns. The
    // neighbour's card also starts 8 pixels inside its widget, which is why 8 is added to its x.
    EXPECT_EQ(window->geometry().right() - 8 + 1, neighbour->x() + 8 - ReportDownloadWindow::kGap);
    neighbour->hide();
    EXPECT_EQ(window->geometry().right() - 8 + 1, w.page->width() - ReportDownloadWindow::kRightInset);
}

// The menu and the window at a wide and a narrow width, for a look by eye. Runs only when
// VESPARO_SCREENSHOT_DIR names a folder.
TEST_F(ReportDownloadWindowTest, Screenshots)
{
    if (test::screenshotDir().isEmpty())
        GTEST_SKIP() << "set VESPARO_SCREENSHOT_DIR to write the screenshots";
    auto *labelled = new DownloadMenuButton(report(u"r1"_s, u"Medical Chronology"_s), downloads, nullptr,
                                            {.showLabel = true}, w.page);
    w.pageLayout->addWidget(labelled, 0, Qt::AlignLeft | Qt::AlignTop);
    auto *one = menu(report(u"r2"_s, u"Deposition Summary of Dr. Alvarez, 2021"_s));
    w.pageLayout->addStretch(1);
    exportAs(one, u"pdf"_s);
    exportAs(labelled, u"docx"_s);
    // Only r2 becomes ready; r1 stays in preparation through 42 seconds, seven steps, so the
    // picture holds a finished row and a running one.
    board->status.insert(u"r2"_s, u"ready"_s);
    advance(6s * 7);
    refresh();
    for (const int width : {1280, 800}) {
        w.window->resize(width, 800);
        neighbour->setGeometry(w.page->width() - 326, w.page->height() - 120, 316, 120);
        neighbour->show();
        labelled->menuButton()->showMenu();
        test::saveScreenshot(w.window.get(), u"report_download_%1"_s.arg(width));
        labelled->menuButton()->hideMenu();
        neighbour->hide();
    }
}

} // namespace
} // namespace vesparo
