/*
 * Drives the signed-in application window against an in-process demo service and follows two
 * exports from menu click to file bytes. The fixture edits the service's store and redirects link
 * opening before the window exists, then start() signs in, builds the window and selects the case.
 * The test chooses a whole-report PDF in the list and a single-section Word file on the report
 * page, and both land as rows of the same download window. Waiting runs on two clocks: waitUntil
 * lets real time pass for network answers, while advanceUntil also moves the test clock that the
 * application runs on. Ready files are opened through the redirected opener, so their links can be
 * fetched and their contents checked.
 */
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "di/app_services.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/file_upload/file_upload_window.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/reports/report_list/report_list_delegate.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/home/content_area/reports/reports_management.h"
#include "presentation/home/home_base.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/report_download/download_menu_button.h"
#include "presentation/report_download/report_download_list_model.h"
#include "presentation/report_download/report_download_window.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "support/session_fixture.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// Both ids have to match records in the demo store. The report id is compared in SetUp() to find
// the record whose sections are replaced, and again in the test to find its row.
const QString kCase = u"case-carter"_s;
const QString kReport = u"report-carter-chronology"_s;

// The signed-in window over the demo service, on the test's clock: exports chosen in the report list and on
// the report page go to the service's status endpoint until their files are ready, and the opened links
// give the files' bytes.
class ReportExportRoadTest : public test::SessionFixture {
protected:
    // Prepares the service and the registry but doesn't open the window; start() does that, so a
    // test can still change the store in between.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        // Pending invitations would open their window over the pages.
        service.store().data().members.removeIf(
            [](const local::MemberRecord &m) { return m.status == u"pending"; });
        service.store().data().caseGrants.removeIf([](const local::CaseGrant &g) { return !g.active; });
        // The two sections get texts that don't overlap. "lumbar strain" stands only in section 0
        // and "ER visit" only in section 1, which lets the test tell from the exported file which
        // section went into it.
        for (auto &r : service.store().data().reports) {
            if (r.id == kReport)
                r.sections = {
                    {u"Summary"_s, u"Treated for a **lumbar strain** after a fall."_s},
                    {u"Treatment Timeline"_s, u"| Date | Event |\n|---|---|\n| 2021-04-02 | ER visit |"_s}};
        }
        // Registered before start(), because the scope's services are taken from the registry
        // there.
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
        // The referral pop-up would cover the window.
        const QDateTime now = clock->now();
        // The next pop-up time is written while the test clock stands a year past the real date,
        // and the clock is put back only after the write was awaited. The test itself moves the
        // clock by minutes at most, so it doesn't come near that time.
        clock->set(QDateTime::currentDateTime().addYears(1));
        test::await(preferences->setNextReferralPopupTime());
        clock->set(now);
        // Takes the place of the system's link opener: a link is noted in `opened` and reported as
        // handled, and no browser starts.
        setExternalUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The installed opener captures this fixture, so it is replaced before the fixture goes
        // away.
        setExternalUrlOpener({});
        // The window was built on the scope and goes first; the base fixture's teardown follows
        // once nothing here uses its service any more.
        window.reset();
        scope.reset();
        SessionFixture::TearDown();
    }

    // Signs in, opens the window on the case's reports page and returns once that case is
    // selected. Store settings that should apply from the beginning have to be made before this
    // call.
    void start()
    {
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        scope = std::make_shared<AppScope>(AppServices::fromRegistry(clock));
        window = std::make_unique<MyApp>(scope);
        window->overlay()->setAnimated(false);
        window->resize(1280, 800);
        window->show();
        // The router is dereferenced right after this wait, so a logged-in state alone isn't
        // enough: it also needs the loaded settings and an existing router.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *in = std::get_if<AuthLoggedInState>(&scope->authBloc()->state());
            return in && in->isUserSettingsLoaded && window->router();
        }));
        window->router()->go(u"/home/cases/"_s + kCase + u"/reports"_s);
        ASSERT_TRUE(test::waitUntil([&] { return home() && downloadWindow(); }));
        scope->caseListBloc()->add(case_list::SelectCaseEvent{kCase});
        // Requires both a finished load and the matching id, so a loaded state from before the
        // selection doesn't end the wait.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *cases = std::get_if<case_list::CaseListLoadedState>(&scope->caseListBloc()->state());
            return cases && !cases->loading && cases->selectedCaseId == kCase;
        }));
    }

    // Looked up afresh on each call and null until the shell exists, which makes it usable as a
    // condition inside waitUntil. The lookups below work the same way.
    HomeBase *home() const
    {
        return window && window->routerView() ? qobject_cast<HomeBase *>(window->routerView()->homeShell())
                                              : nullptr;
    }
    ReportDownloadWindow *downloadWindow() const
    {
        return home() ? home()->findChild<ReportDownloadWindow *>() : nullptr;
    }
    // Unlike home(), this doesn't check `window`, so it is for use after start().
    ReportsManagement *reportsPage() const
    {
        return window->routerView() ? window->routerView()->findChild<ReportsManagement *>() : nullptr;
    }
    ReportDetailView *detailView() const
    {
        return window->routerView() ? window->routerView()->findChild<ReportDetailView *>() : nullptr;
    }
    // Presses the menu entry reading `text` of an open menu.
    static void choose(QWidget *menu, const QString &text)
    {
        ASSERT_TRUE(menu);
        // Clicks the first entry whose text matches exactly and returns; getting past the loop
        // therefore means that the entry is missing.
        for (auto *item : menu->findChildren<QAbstractButton *>()) {
            if (item->text() == text) {
                QTest::mouseClick(item, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no menu entry " << text.toStdString();
    }
    // Gives the event name out of each tracking request the service has received so far. It is a
    // snapshot, so callers poll it for events still on their way.
    QStringList usageEvents() const
    {
        QStringList events;
        for (const auto &request : received(u"api/v1/track/event"_s))
            events << bodyOf(request).value(u"event"_s).toString();
        return events;
    }
    // The path keeps {report} as a placeholder, so the number isn't tied to a single export.
    qsizetype statusChecks() const
    {
        return received(u"users/{uid}/case/{case}/report/{report}/download/status"_s).size();
    }

    // Moves the clock by steps, letting each step's requests come back, until `done` holds.
    bool advanceUntil(const std::function<bool()> &done, std::chrono::milliseconds step = 1s, int steps = 60)
    {
        // Each round moves the test clock one step and then gives the answers up to 200 ms of real
        // time. With the defaults that is at most 60 s on the test clock and about 12 s of
        // waiting. If `done` already holds, the clock isn't moved at all.
        for (int i = 0; i < steps && !done(); ++i) {
            clock->advance(step);
            if (test::waitUntil(done, 200ms))
                break;
        }
        return done();
    }

    QByteArray fetch(const QUrl &url)
    {
        QNetworkRequest request(url);
        QNetworkReply *reply = nam.get(request);
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
        // deleteLater() only queues the deletion for the event loop, so the reply can still be
        // read in the next line.
        reply->deleteLater();
        return reply->readAll();
    }

    // Links in the order they were opened; the test reads them by index.
    QList<QUrl> opened;
    QNetworkAccessManager nam;
    std::shared_ptr<AppScope> scope;
    std::unique_ptr<MyApp> window;
};

TEST_F(ReportExportRoadTest, AReportAndASectionArePreparedThenOpened)
{
    // Set before start(), so that the exports report themselves as preparing at first and the
    // window's "Preparing..." stage can be observed.
    service.store().data().exportPreparingChecks = 2;
    start();

    // The whole report as PDF, from its row's export button in the list.
    ReportsManagement *list = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        list = reportsPage();
        return list && list->isVisible() && list->listView()->model()->rowCount() > 0;
    }));
    auto *rows = list->listView();
    // Stays -1 when the report isn't listed, and the assertion after the loop stops the test
    // before it is used as an index.
    int row = -1;
    for (int i = 0; i < rows->model()->rowCount(); ++i) {
        if (rows->model()->reportAt(i).id == kReport)
            row = i;
    }
    ASSERT_GE(row, 0);
    const QRect rowRect = rows->listView()->visualRect(rows->model()->index(row));
    // The row's buttons are areas placed by the delegate, not widgets. The test asks the delegate
    // where they lie in this row and clicks the viewport at that point. Without an export slot
    // nothing is clicked, and the check for the open menu fails.
    for (const auto &[slot, at] : rows->delegate()->placedSlots(rowRect, rows->model()->reportAt(row))) {
        if (slot.kind == ReportActionSlot::Kind::exportMenu) {
            ASSERT_TRUE(slot.shown);
            QTest::mouseClick(rows->listView()->viewport(), Qt::LeftButton, {}, at.center());
        }
    }
    ASSERT_TRUE(list->exportMenu()->isOpen());
    test::saveScreenshot(window.get(), u"report_export_list_menu"_s);
    choose(list->exportMenu()->menu(), u"Pdf"_s);
    // This pointer stays in use after the route changes below, so the download window has to
    // survive the move from the list to the report page.
    auto *w = downloadWindow();
    ASSERT_TRUE(test::waitUntil([&] { return w->isVisible() && w->model()->rowCount() == 1; }));

    // One section as Word, from the action bar of the report page.
    window->router()->go(u"/home/cases/"_s + kCase + u"/reports/"_s + kReport);
    ReportDetailView *view = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        view = detailView();
        return view && view->isVisible() && view->stack()->currentIndex() == 1 &&
               view->contentSection()->section();
    }));
    // Index 1 is "Treatment Timeline", the second section given in SetUp().
    view->chooseSection(1);
    // The holder pauses a moment on the test's clock before it shows the chosen section.
    ASSERT_TRUE(advanceUntil(
        [&] {
            // The header is compared because the view already shows a section before the choice; a
            // non-null section alone would pass too early.
            return view->contentSection()->section() &&
                   view->contentSection()->section()->header == u"Treatment Timeline"_s &&
                   view->actionBar()->isVisible();
        },
        50ms));
    ASSERT_TRUE(view->topExportMenu() && view->sideExportMenu() && view->sectionExportMenu());
    ASSERT_TRUE(view->sectionExportMenu()->isVisible());
    QTest::mouseClick(view->sectionExportMenu()->menuButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(view->sectionExportMenu()->menuButton()->isMenuOpen());
    choose(view->sectionExportMenu()->menuButton()->menu(), u"Docx"_s);

    ASSERT_TRUE(test::waitUntil([&] { return w->isVisible() && w->model()->rowCount() == 2; }));
    EXPECT_EQ(w->title(), u"Preparing...");
    EXPECT_EQ(w->counter(), u"(1/2)");
    // Closing is blocked while an export is still being prepared and allowed again once the title
    // reads "Ready to download".
    EXPECT_FALSE(w->closeButton()->isEnabled());
    // Both exports are followed over the real gateway: preparing at first, then ready.
    ASSERT_TRUE(test::waitUntil([&] { return statusChecks() >= 2; }));
    // The default steps of 1 s move the application's clock on, so that the follow-up status
    // checks fall due without waiting that long in real time.
    ASSERT_TRUE(advanceUntil([&] { return w->title() == u"Ready to download"; }));
    EXPECT_TRUE(w->closeButton()->isEnabled());
    EXPECT_FALSE(w->refreshPending());

    // The window in the shell at both widths, for a look by eye when asked for.
    if (!test::screenshotDir().isEmpty()) {
        // With an upload running, to see the two windows side by side.
        FileUploadEntity upload;
        upload.uploadId = u"u1"_s;
        upload.filename = u"MRI lumbar spine.pdf"_s;
        upload.progress = 0.4;
        upload.createdTime = clock->now();
        upload.updateTime = upload.createdTime;
        // Puts the entity straight into the progress channel, so the upload window appears without
        // any file being sent.
        scope->fileUploadBloc()->openProgressChannel()->add(upload);
        ASSERT_TRUE(test::waitUntil([&] { return home()->findChild<FileUploadWindow *>()->isVisible(); }));
        for (const int width : {1280, 800}) {
            window->resize(width, 800);
            test::saveScreenshot(window.get(), u"report_export_shell_%1"_s.arg(width));
        }
        window->resize(1280, 800);
        // Takes the made-up upload out again before the test goes on.
        scope->fileUploadBloc()->add(file_upload::ClearAllEvent{});
    }

    // Rows 0 and 1 are the PDF and the Word file, in the order they were chosen. The size of
    // `opened` is read without a wait, so download() has to reach the opener before it returns.
    w->download(0);
    w->download(1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(
        opened[0].toString().endsWith(u"/storage/reports/report-carter-chronology.pdf?latest=true"_s));
    // The default string form of a URL would show the space in the section name decoded; the fully
    // encoded form keeps it as %20.
    EXPECT_TRUE(
        opened[1].toString(QUrl::FullyEncoded).endsWith(u".docx?latest=true&section=Treatment%20Timeline"_s));
    EXPECT_TRUE(fetch(opened[0]).startsWith("%PDF-"));
    const QByteArray docx = fetch(opened[1]);
    EXPECT_TRUE(docx.startsWith("PK\x03\x04"));
    // Searching the raw bytes works only as long as the service stores the document's parts
    // uncompressed in the zip container.
    EXPECT_TRUE(docx.contains("ER visit"));
    EXPECT_FALSE(docx.contains("lumbar strain"));

    // Each download is recorded under its own name.
    QStringList events;
    // The snapshot that ends this wait also serves the checks below. The two button events were
    // caused by earlier clicks than the downloads.
    ASSERT_TRUE(test::waitUntil([&] {
        events = usageEvents();
        return events.filter(u"downloaded"_s).size() == 2;
    }));
    EXPECT_TRUE(events.contains(u"vs_user_report_downloaded"_s));
    EXPECT_TRUE(events.contains(u"vs_user_report-section_downloaded"_s));
    EXPECT_TRUE(events.contains(u"vs_user_report-list-export-button_clicked"_s));
    EXPECT_TRUE(events.contains(u"vs_user_report-detail-export-section-button_clicked"_s));

    // Signing out forgets every export.
    scope->authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] {
        return std::holds_alternative<report_download::ReportDownloadInitial>(
            scope->reportDownloadBloc()->state());
    }));
    EXPECT_TRUE(scope->reportDownloadBloc()->downloads().isEmpty());
}

} // namespace
} // namespace vesparo
