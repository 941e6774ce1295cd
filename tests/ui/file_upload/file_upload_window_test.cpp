/*
 * Runs the whole application window against a demo service and checks the upload panel in its home
 * shell. Most tests push hand-made rows through the upload bloc's progress channel and then
 * compare the panel's title, counter, note, buttons and geometry with the bloc's state; one sends
 * a real file through the upload path instead. Events are handled asynchronously, so the helpers
 * wait for the resulting state before they return. `start()` has to come first in each test,
 * because the scope, the window and the panel exist only after it.
 */
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "data/repositories/file_upload_repository.h"
#include "data/services/phone_validation_service.h"
#include "di/app_services.h"
#include "domain/enums/local_error.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/file_upload/file_upload_list_model.h"
#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/file_upload/file_upload_window.h"
#include "presentation/home/content_area/reports/build_report/build_report_window.h"
#include "presentation/home/home_base.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/screenshots.h"
#include "support/session_fixture.h"

#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace file_upload;

// Builds a queue row with fixed size, folder and date, so two calls with the same arguments differ
// in nothing but a possible error object. `createdSecond` is the seconds part of the time and must
// stay within 0 to 59; the tests count it up to give the rows a clear order. `delayed` is the wait
// in seconds before a zip's contents appear.
FileUploadEntity row(const QString &id, const QString &name, FileUploadStatus status, double progress,
                     int createdSecond, int delayed = 0)
{
    FileUploadEntity r;
    r.uploadId = id;
    r.filename = name;
    r.extension = FileUploadEntity::extensionOf(name);
    r.folderId = u"folder-carter-medical"_s;
    r.size = 12'000'000;
    r.status = status;
    r.progress = progress;
    r.createdTime = QDateTime(QDate(2026, 1, 15), QTime(9, 0, createdSecond));
    r.updateTime = r.createdTime;
    r.delayedSec = delayed;
    // A failed row needs an error to explain itself; this one becomes "Unknown Error" in the row's
    // text.
    if (status == FileUploadStatus::error)
        r.error = std::make_exception_ptr(LocalErrorException(LocalError::unknown));
    return r;
}

// The signed-in home shell over the demo service, on the test's clock, with the upload window in it.
class FileUploadWindowTest : public test::SessionFixture {
protected:
    // The services are registered here because `start()` builds its `AppServices` from the
    // registry.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
        // The referral pop-up would cover the window.
        const QDateTime now = clock->now();
        // The clock is moved a year past today's real date just while the next pop-up time is
        // stored, then put back, so that the time lies far ahead for the test.
        clock->set(QDateTime::currentDateTime().addYears(1));
        test::await(preferences->setNextReferralPopupTime());
        clock->set(now);
    }
    // The window goes before the scope it was built over, and both go before the base fixture
    // takes down the services beneath them.
    void TearDown() override
    {
        window.reset();
        scope.reset();
        SessionFixture::TearDown();
    }

    // Signs in, builds the window and returns once the panel exists and the case list has loaded.
    // The waits follow the order of start-up: the user settings and the router first, then the
    // home shell that navigation creates, then the cases that `selectCase()` works on.
    void start(int width = 1280)
    {
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        scope = std::make_shared<AppScope>(AppServices::fromRegistry(clock));
        window = std::make_unique<MyApp>(scope);
        // Without animations, overlay routes come and go with no transition that a test would have
        // to sit through.
        window->overlay()->setAnimated(false);
        window->resize(width, 800);
        window->show();
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *in = std::get_if<AuthLoggedInState>(&scope->authBloc()->state());
            return in && in->isUserSettingsLoaded && window->router();
        }));
        window->router()->go(u"/home/cases"_s);
        ASSERT_TRUE(test::waitUntil([&] { return home() && uploads(); }));
        ASSERT_TRUE(test::waitUntil([&] { return cases() && !cases()->loading; }));
    }

    // Null until the router shows a home shell, which lets the waiting conditions call it from the
    // start.
    HomeBase *home() const
    {
        return window && window->routerView() ? qobject_cast<HomeBase *>(window->routerView()->homeShell())
                                              : nullptr;
    }
    FileUploadWindow *uploads() const { return home() ? home()->findChild<FileUploadWindow *>() : nullptr; }
    // Points into the bloc's current state, and is null while that is of another kind. A state
    // change can leave the pointer stale, so fetch it again after each wait instead of keeping it.
    const case_list::CaseListLoadedState *cases() const
    {
        return std::get_if<case_list::CaseListLoadedState>(&scope->caseListBloc()->state());
    }
    // Null while the queue is in its initial state, so check it before the first report and after
    // a clear. As with `cases()`, do not hold on to the pointer.
    const FileUploadLoadedState *queue() const
    {
        return std::get_if<FileUploadLoadedState>(&scope->fileUploadBloc()->state());
    }

    // Rows as the running uploads would report them; returns once the window shows the last one.
    void report(const QList<FileUploadEntity> &rows)
    {
        auto channel = scope->fileUploadBloc()->openProgressChannel();
        for (const auto &r : rows)
            channel->add(r);
        // The bloc takes the rows first and the list model follows, so both are checked; otherwise
        // a test could read the panel one step too early.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *q = queue();
            return q && !q->uploads.isEmpty() && q->uploads.last() == rows.last() &&
                   uploads()->model()->rowCount() == q->uploads.size();
        }));
    }
    // Goes back to the initial state, so the next report starts from an empty queue. This differs
    // from the close button, which leaves a loaded state marked hidden.
    void clearQueue()
    {
        if (std::holds_alternative<FileUploadInitial>(scope->fileUploadBloc()->state()))
            return;
        scope->fileUploadBloc()->add(ClearAllEvent{});
        ASSERT_TRUE(test::waitUntil(
            [&] { return std::holds_alternative<FileUploadInitial>(scope->fileUploadBloc()->state()); }));
    }
    // Selection is an event too: the panel's link and note depend on it, so this returns only when
    // the case list has taken it over.
    void selectCase(const QString &caseId)
    {
        scope->caseListBloc()->add(case_list::SelectCaseEvent{caseId});
        ASSERT_TRUE(test::waitUntil([&] { return cases() && cases()->selectedCaseId == caseId; }));
    }

    std::shared_ptr<AppScope> scope;
    // Declared after the scope, so it is also destroyed first if the members go without
    // `TearDown()`.
    std::unique_ptr<MyApp> window;
};

TEST_F(FileUploadWindowTest, HeaderAndNoteFollowTheRows)
{
    start();
    EXPECT_FALSE(uploads()->isVisible()); // nothing queued
    const auto uploading = FileUploadStatus::uploading;
    const auto done = FileUploadStatus::done;
    const auto failed = FileUploadStatus::error;
    // The space before the line break is part of the expected text.
    const QString failureNote = u"Failed to upload some of the files. Please try again if needed. \n"
                                u"To build reports, go to reports tab."_s;
    // One table entry: the rows to report, the case to select first (empty for none), and what the
    // header, the buttons and the note must then show.
    struct Case {
        const char *name;
        QList<FileUploadEntity> rows;
        QString caseId;
        QString title, counter;
        bool check, closeEnabled, link;
        QString note;
    };
    // Entries without a case have to come first, because the loop never unselects one. In the
    // entries with a counter it reads one more than the done rows: one done of three gives (2/3),
    // none of one gives (1/1), two of three give (3/3). Closing is allowed once no row is
    // uploading. The reports link appears after a failure even with no case, but after full
    // success only with a case selected.
    const std::vector<Case> cases{
        {"three uploads, one done",
         {row(u"a"_s, u"a.pdf"_s, uploading, 0.2, 1), row(u"b"_s, u"b.pdf"_s, done, 1, 2),
          row(u"c"_s, u"c.pdf"_s, uploading, 0, 3)},
         {},
         u"Uploading Files"_s,
         u"(2/3)"_s,
         false,
         false,
         false,
         u"Please do not close the browser tab or refresh the page."_s},
        {"one failed",
         {row(u"a"_s, u"a.pdf"_s, failed, 0, 1)},
         {},
         u"Uploading Files"_s,
         u"(1/1)"_s,
         false,
         true,
         true,
         failureNote},
        {"two done and one failed",
         {row(u"a"_s, u"a.pdf"_s, done, 1, 1), row(u"b"_s, u"b.pdf"_s, failed, 0, 2),
          row(u"c"_s, u"c.pdf"_s, done, 1, 3)},
         {},
         u"Uploading Files"_s,
         u"(3/3)"_s,
         false,
         true,
         true,
         failureNote},
        {"all done, no case selected",
         {row(u"a"_s, u"a.pdf"_s, done, 1, 1)},
         {},
         u"Files Uploaded"_s,
         {},
         true,
         true,
         false,
         u"All files are uploaded."_s},
        {"all done in a selected case",
         {row(u"a"_s, u"a.pdf"_s, done, 1, 1)},
         u"case-carter"_s,
         u"Files Uploaded"_s,
         {},
         true,
         true,
         true,
         u"All files are uploaded. To build reports, go to reports tab."_s},
        {"a zip waiting for its contents",
         {row(u"z"_s, u"records.zip"_s, done, 1, 1, 20)},
         u"case-carter"_s,
         u"Files Uploaded"_s,
         {},
         true,
         true,
         true,
         u"All files are uploaded. To build reports, go to reports tab."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous entry would otherwise stay in the queue and change the counter and
        // the title.
        clearQueue();
        if (!c.caseId.isEmpty())
            selectCase(c.caseId);
        report(c.rows);
        auto *w = uploads();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->title(), c.title);
        EXPECT_EQ(w->counter(), c.counter);
        EXPECT_EQ(w->checkShown(), c.check);
        EXPECT_EQ(w->closeButton()->isEnabled(), c.closeEnabled);
        EXPECT_EQ(w->noteHasLink(), c.link);
        EXPECT_EQ(w->note(), c.note);
    }
    // The zip row says when its contents show up; a failed row says why, in the gateway's words.
    EXPECT_EQ(uploads()->model()->index(0).data(FileUploadListModel::DelayTextRole).toString(),
              u"Your files will show up in 20 seconds."_s);
    // Empties the queue so that the failed row lands at index 0.
    clearQueue();
    report({row(u"f"_s, u"f.pdf"_s, FileUploadStatus::error, 0, 1)});
    EXPECT_EQ(uploads()->model()->index(0).data(FileUploadListModel::ErrorTextRole).toString(),
              u"Upload Failed - Unknown Error"_s);
}

TEST_F(FileUploadWindowTest, FoldingKeepsTheHeaderAndTheNoteAndCloseClearsFinishedRows)
{
    start();
    report({row(u"a"_s, u"a.pdf"_s, FileUploadStatus::done, 1, 1),
            row(u"b"_s, u"b.pdf"_s, FileUploadStatus::uploading, 0.437, 2)});
    auto *w = uploads();
    EXPECT_FALSE(w->closeButton()->isEnabled());
    // Measured before folding, as the reference for the folded height.
    const int unfolded = w->height();
    QTest::mouseClick(w->arrowButton(), Qt::LeftButton);
    // The click only asks for the change; the fold has happened once the bloc's state says so.
    ASSERT_TRUE(test::waitUntil([&] { return queue()->minimized; }));
    EXPECT_FALSE(w->list()->isVisible());
    // Folded, the panel shrinks onto the shell's bottom edge.
    EXPECT_EQ(w->height(), unfolded - w->list()->height());
    // `QRect::bottom()` is the last row inside the rectangle, hence the + 1 to compare it with a
    // height.
    EXPECT_EQ(w->geometry().bottom() + 1, home()->height());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->note(), u"Please do not close the browser tab or refresh the page."_s);
    QTest::mouseClick(w->arrowButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !queue()->minimized; }));
    EXPECT_TRUE(w->list()->isVisible());

    // The running upload finishes; closing takes the finished rows away and the window with them.
    report({row(u"b"_s, u"b.pdf"_s, FileUploadStatus::done, 1, 2)});
    // The report reused the id `b`, so it updated the queued row instead of adding one, and no
    // upload is left running to block the close button.
    ASSERT_TRUE(w->closeButton()->isEnabled());
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    // Closing keeps the loaded state and marks it hidden, so `queue()` stays non-null for the
    // checks below.
    ASSERT_TRUE(test::waitUntil([&] { return queue()->hidden; }));
    EXPECT_TRUE(queue()->uploads.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FileUploadWindowTest, TheReportsLinkOpensTheSelectedCasesReports)
{
    start();
    // The case comes first: with all rows done, the note has a link only when a case is selected,
    // and the route below needs its id.
    selectCase(u"case-carter"_s);
    report({row(u"a"_s, u"a.pdf"_s, FileUploadStatus::done, 1, 1)});
    auto *note = uploads()->findChild<QLabel *>(u"FileUploadNote"_s);
    ASSERT_TRUE(note);
    // Emits the signal directly, which spares the test from finding the link's position inside the
    // rich text.
    Q_EMIT note->linkActivated(u"reports"_s);
    ASSERT_TRUE(test::waitUntil([&] { return scope->uiBloc()->flags().showBuildReportWindow; }));
    EXPECT_EQ(window->router()->location(), u"/home/cases/case-carter/reports"_s);
    // The reports tab answers the request with the build-report wizard; closing it clears the request.
    // The demo user's invitations open their own window after sign-in, on top of the wizard when their
    // answer comes later: the wizard is looked for among the open windows, not only at the top.
    auto *host = OverlayHost::of(home());
    ASSERT_TRUE(host);
    OverlayRoute *wizard = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (auto *route : host->routes()) {
            // A finished route may still be listed, so it is passed over; popping that one would
            // not close the open wizard.
            if (!route->isFinished() && qobject_cast<BuildReportWindow *>(route->content()))
                wizard = route;
        }
        return wizard != nullptr;
    }));
    wizard->pop();
    EXPECT_TRUE(test::waitUntil([&] { return !scope->uiBloc()->flags().showBuildReportWindow; }));
}

// The window sits on the shell's bottom edge, 10 px from its right edge, at both widths.
TEST_F(FileUploadWindowTest, SitsAtTheBottomRightOfTheShell)
{
    start(1280);
    report({row(u"a"_s, u"a.pdf"_s, FileUploadStatus::uploading, 0.5, 1)});
    for (const int width : {1280, 800}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        ASSERT_TRUE(test::waitUntil([&] { return home()->width() == width; }));
        auto *w = uploads();
        // The shadow takes 8 px on the left, top and right but none at the bottom, where the card
        // touches the shell's edge.
        const QRect panel = w->geometry().adjusted(8, 8, -8, 0); // the card inside its shadow
        EXPECT_EQ(panel.width(), FileUploadWindow::kPanelWidth);
        // In a shell 1280 px wide the card's last column is 1269, and 1280 - (1269 + 1) gives the
        // inset of 10.
        EXPECT_EQ(home()->width() - (panel.right() + 1), FileUploadWindow::kRightInset);
        EXPECT_EQ(w->geometry().bottom() + 1, home()->height());
    }
}

// A dropped file goes through the whole road: prepared, queued, uploaded, shown. One that cannot be read,
// or whose upload cannot be opened, is told in a red snack bar.
TEST_F(FileUploadWindowTest, DroppedFilesUploadOrSayWhyNot)
{
    start();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Intake Form.pdf"_s);
    {
        // The inner block closes the file, so all 3000 bytes are on disk before the upload reads
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
    }
    FileUploadUtils::processDroppedFileAsync(home(), path, u"folder-carter-medical"_s,
                                             scope->fileUploadBloc());
    ASSERT_TRUE(test::waitUntil([&] { return queue() && queue()->uploads.size() == 1; }));
    EXPECT_EQ(uploads()->title(), u"Uploading Files"_s);
    // The pause before the completion runs on the test's clock, from a moment the test cannot see:
    // move it on a second at a time until the upload is done.
    const auto stored = [&] { return uploads()->title() == u"Files Uploaded"_s; };
    // Gives up after ten rounds, at most 10 seconds on the test's clock and about 3 seconds of
    // real waiting, so a stuck upload fails the test instead of hanging it.
    for (int i = 0; i < 10 && !stored(); ++i) {
        clock->advance(1s);
        if (test::waitUntil(stored, 300ms))
            break;
    }
    ASSERT_TRUE(stored());
    EXPECT_EQ(queue()->uploads.first().filename, u"Intake Form.pdf"_s);
    // The finished upload leaves its folder's id here, marking the folder whose contents have to
    // be loaded again.
    EXPECT_EQ(queue()->reloadFolderIds, QList<QString>{u"folder-carter-medical"_s});

    FileUploadUtils::processDroppedFileAsync(home(), folder.filePath(u"gone.pdf"_s),
                                             u"folder-carter-medical"_s, scope->fileUploadBloc());
    // Read without waiting: a missing file is reported before the call returns.
    auto *bar = window->overlay()->currentSnackBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->style(), SnackBarStyle::Error);
    EXPECT_EQ(bar->text(), u"Failed to process file gone.pdf: The file gone.pdf does not exist"_s);

    // The old message has to go, or the wait below would be satisfied by it.
    window->overlay()->clearSnackBars();
    local::Fault refused;
    // The fault hits the request that opens the upload. The file itself is readable, so this
    // failure comes from the service and not from preparing the file.
    refused.path = u"users/{uid}/file/s3/multipart/upload_id"_s;
    refused.status = 500;
    service.injectFault(refused);
    FileUploadUtils::processDroppedFileAsync(home(), path, u"folder-carter-medical"_s,
                                             scope->fileUploadBloc());
    // Unlike the missing file, this failure comes back with the service's answer, so it has to be
    // waited for.
    ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->currentSnackBar() != nullptr; }));
    EXPECT_EQ(window->overlay()->currentSnackBar()->text(),
              u"Failed to upload Intake Form.pdf: 500 Internal Server Error"_s);
    // Said once: a later change elsewhere does not say it again.
    window->overlay()->clearSnackBars();
    selectCase(u"case-carter"_s);
    EXPECT_FALSE(window->overlay()->currentSnackBar());
}

// Sign-out empties the queue and the window goes with it.
TEST_F(FileUploadWindowTest, SignOutClearsTheUploads)
{
    start();
    report({row(u"a"_s, u"a.pdf"_s, FileUploadStatus::uploading, 0.5, 1)});
    scope->authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::holds_alternative<FileUploadInitial>(scope->fileUploadBloc()->state()); }));
    // The channel opened by `report()` must be gone as well, so no progress from the old session
    // can fill the queue again.
    EXPECT_FALSE(scope->fileUploadBloc()->progressChannel());
}

// Renders the window with rows uploading, done, failed and a zip waiting, at both widths, for a look by
// eye. Runs only when VESPARO_SCREENSHOT_DIR names a folder.
TEST_F(FileUploadWindowTest, Screenshots)
{
    if (test::screenshotDir().isEmpty())
        GTEST_SKIP() << "VESPARO_SCREENSHOT_DIR is not set";
    start(1280);
    selectCase(u"case-carter"_s);
    report({row(u"a"_s, u"Carter - ER visit 2023-04-12.pdf"_s, FileUploadStatus::uploading, 0.437, 1),
            row(u"b"_s, u"MRI lumbar spine report.docx"_s, FileUploadStatus::done, 1, 2),
            row(u"c"_s, u"Pharmacy records with a very long name that does not fit.pdf"_s,
                FileUploadStatus::error, 0, 3),
            row(u"d"_s, u"Imaging archive.zip"_s, FileUploadStatus::done, 1, 4, 40)});
    // Closes whatever lies over the window just before each picture, then runs the event loop once
    // more so that the picture shows the uncovered panel.
    const auto shoot = [&](const QString &name) {
        test::processEventsFor(100ms); // lets the window paint
        // The pending invitations open their window after sign-in; it would hide the uploads.
        window->overlay()->closeAll();
        test::processEventsFor(50ms);
        test::saveScreenshot(window.get(), name);
    };
    shoot(u"uploads-1280"_s);
    window->resize(800, 800);
    // The shell follows the window's resize through its layout, so the picture waits until it has
    // the new width.
    ASSERT_TRUE(test::waitUntil([&] { return home()->width() == 800; }));
    shoot(u"uploads-800"_s);
    QTest::mouseClick(uploads()->arrowButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return queue()->minimized; }));
    shoot(u"uploads-800-minimized"_s);
    QTest::mouseClick(uploads()->arrowButton(), Qt::LeftButton);
    report({row(u"a"_s, u"Carter - ER visit 2023-04-12.pdf"_s, FileUploadStatus::done, 1, 1)});
    shoot(u"uploads-800-failed-note"_s);
}

} // namespace
} // namespace vesparo
