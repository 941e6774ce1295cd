#include "bloc/auth/auth_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;

// Signing out through the real start-up while work of the user is still under way, and with a keyring
// that does not let the stored session go.
class SignOutRoadTest : public test::RoadFixture {
protected:
    AppScope &scope() const { return *window->appScope(); }

    void signOut() { scope().authBloc()->add(LogoutEvent{}); }

    // The notice that the keyring kept the session, closed once read.
    void expectKeptSessionNotice()
    {
        ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
        EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Signed Out"_s);
        EXPECT_TRUE(dialog<NoticeDialog>()->message().startsWith(u"You are signed out, but"_s));
        QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    }

    // Requests of the signed-out user: under the user's own paths, or into an upload's storage.
    QStringList requestsOf(const QString &userId) const
    {
        QStringList out;
        for (const auto &request : service.journal().requests()) {
            if (request.path.startsWith(u"users/"_s + userId + u'/') ||
                request.path.startsWith(u"storage/uploads/"_s))
                out << QString::fromLatin1(request.method) + u' ' + request.path;
        }
        return out;
    }

    const local::SeedAccount &demo = local::demoAccount();
};

// An upload waiting for its part's address when the user signs out ends there: nothing more is sent for
// it, whether the keyring lets the session go or not, and the next user finds no row of it.
TEST_F(SignOutRoadTest, SignOutDuringAnUploadEndsItAtOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Intake Form.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300'000, 'x'));
    file.close();

    startApp();
    for (const bool keyringRefuses : {false, true}) {
        SCOPED_TRACE(keyringRefuses ? "the keyring refuses the delete" : "the keyring deletes");
        store->failRemoves = false;
        signIn(demo);
        closeHomeWindows();
        // The part's address comes back only after the sign-out.
        service.faults().inject(
            {.path = u"users/{uid}/file/s3/multipart/presign_url/*"_s, .method = "GET", .delayMs = 1500});
        service.journal().clear();
        FileUploadUtils::processDroppedFileAsync(window->routerView()->homeShell(), path,
                                                 u"folder-carter-medical"_s, scope().fileUploadBloc());
        ASSERT_TRUE(test::waitUntil([&] {
            return !service.journal().matching(u"users/{uid}/file/s3/multipart/presign_url/*"_s).isEmpty();
        }));

        store->failRemoves = keyringRefuses;
        service.journal().clear();
        signOut();
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
        if (keyringRefuses)
            expectKeptSessionNotice();
        // The address arrives meanwhile, and a retry's pause would have run its course.
        test::processEventsFor(4s);
        EXPECT_EQ(requestsOf(demo.userId), QStringList());
        EXPECT_TRUE(scope().fileUploadBloc()->uploads().isEmpty());
    }

    // The next user starts with an empty upload queue, and nothing of the old upload turns up later.
    signIn(local::secondAccount());
    test::processEventsFor(500ms);
    EXPECT_TRUE(scope().fileUploadBloc()->uploads().isEmpty());
    EXPECT_TRUE(std::holds_alternative<file_upload::FileUploadInitial>(scope().fileUploadBloc()->state()));
    EXPECT_EQ(requestsOf(demo.userId), QStringList());
}

// A report chat answer streaming at sign-out stops there: its socket is closed and its page is gone, also
// when the keyring refuses to delete the session.
TEST_F(SignOutRoadTest, SignOutClosesAStreamingReportChat)
{
    startApp();
    signIn(demo);
    closeHomeWindows();
    window->router()->go(u"/home/cases/case-carter/reports/report-carter-chronology"_s);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *view = window->findChild<ReportDetailView *>();
        return view && view->dockedChat();
    }));
    QPointer<ReportDetailView> view = window->findChild<ReportDetailView *>();
    service.chat().queueScript({ChatStep::chunk(u"research"_s, u"Reading the report."_s), ChatStep::hold(),
                                ChatStep::chunk(u"answer"_s, u"Left over for nobody, "_s),
                                ChatStep::chunk(u"answer"_s, u"nor anybody else."_s, true)});
    QPlainTextEdit *input = view->dockedChat()->input();
    ASSERT_TRUE(test::waitUntil([&] { return !input->isReadOnly() && input->isEnabled(); }));
    QTest::keyClicks(input, u"What did the MRI show?"_s);
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return service.chat().activeStreams() == 1; }));
    ASSERT_EQ(service.chat().openConnections(), 1);

    store->failRemoves = true;
    signOut();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    expectKeptSessionNotice();
    EXPECT_TRUE(test::waitUntil([&] { return service.chat().openConnections() == 0; }));
    EXPECT_TRUE(test::waitUntil([&] { return view.isNull(); }));

    // The rest of the answer has nowhere to go.
    service.chat().release();
    test::processEventsFor(500ms);
    EXPECT_EQ(service.chat().openConnections(), 0);
    EXPECT_FALSE(window->findChild<ReportDetailView *>());
}

// A keyring that reports the delete as done and keeps the session (a locked collection): the next start
// lands on the start page, signed out, as after any sign-out.
TEST_F(SignOutRoadTest, ASessionTheKeyringKeptAtSignOutDoesNotSignInAtTheNextStart)
{
    startApp();
    signIn(demo);
    closeHomeWindows();
    store->keepOnRemove = true;
    signOut();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    expectKeptSessionNotice();
    ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s)) << "the keyring kept the session";

    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
    EXPECT_EQ(location(), u"/auth"_s);
    EXPECT_TRUE(std::holds_alternative<AuthLoggedOutState>(scope().authBloc()->state()));

    // Signing in again works as ever, and that session is kept for the start after.
    store->keepOnRemove = false;
    signIn(demo);
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(u"/home"_s); }));
}

} // namespace
} // namespace vesparo
