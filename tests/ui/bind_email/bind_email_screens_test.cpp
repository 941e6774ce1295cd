// The invitation link and the invitation check in the routed window, against the demo service, at a
// wide and a narrow window.
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "presentation/app/my_app.h"
#include "presentation/bind_email/bind_email_check_screen.h"
#include "presentation/bind_email/bind_email_entry_screen.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/overlay/overlay_host.h"
#include "route/router_view.h"

#include "ui/app_session_fixture.h"

#include <QApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class BindEmailScreensTest : public test::AppSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        app.reset();
        AppSessionFixture::TearDown();
    }

    // The window as at start-up, with whatever session is stored now.
    void startApp()
    {
        scope = std::make_shared<AppScope>();
        app = std::make_unique<MyApp>(scope);
        app->overlay()->setAnimated(false);
        app->resize(GetParam(), 800);
        app->show();
        ASSERT_TRUE(test::waitUntil([&] { return app->router() != nullptr; }));
    }

    QString location() const { return app->router()->location(); }
    QWidget *page() const { return app->routerView()->page(); }

    bool signedIn() const
    {
        const auto *in = std::get_if<AuthLoggedInState>(&scope->authBloc()->state());
        return in && in->isUserSettingsLoaded;
    }

    // Signs in by phone and code through the sign-in state, as the sign-in screens do; the screen shell
    // completes it once the settings are in.
    void signInThroughTheApp(const QString &phone, const QString &code)
    {
        const auto auth = scope->authBloc();
        auth->add(SignInWithPhoneNumberEvent{phone, true});
        const AuthLoggingInState *sent = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            sent = std::get_if<AuthLoggingInState>(&auth->state());
            return sent && sent->sessionInfo;
        }));
        auth->add(VerifyPhoneEvent{code, sent->sessionInfo});
        ASSERT_TRUE(test::waitUntil([&] { return signedIn(); }));
    }

    QString userId() const { return std::get<AuthLoggedInState>(scope->authBloc()->state()).userId; }

    std::unique_ptr<MyApp> app;
    const QString invited = u"paralegal@demo.vesparo.test"_s;
};

TEST_P(BindEmailScreensTest, ALinkThenSignInGivesANewAccountTheInvitedEmailAndGoesHome)
{
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    service.journal().clear();

    const QString token = local::demoInvitationTokens().group;
    ASSERT_TRUE(app->router()->go(u"/bind_email?token="_s + token));
    EXPECT_TRUE(qobject_cast<BindEmailEntryScreen *>(page()));
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    const auto lookups = received(u"invitation/token/*"_s);
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_TRUE(lookups[0].header("Authorization").isEmpty());
    for (const auto &line : lines)
        EXPECT_FALSE(line.contains(token)) << "the link's token is never logged: " << line.toStdString();

    // A number without an account: signing in creates one without an e-mail address. The start page
    // then opens the check page by itself, which leaves as soon as the address is bound: what it shows
    // is read as it opens.
    std::optional<std::pair<QString, bool>> checkPage;
    QObject watcher;
    QObject::connect(app->router(), &AppRouter::navigated, &watcher, [&](const RouteMatch &) {
        if (auto *check = qobject_cast<BindEmailCheckScreen *>(page()); check && !checkPage)
            checkPage = std::pair(check->invitedEmail(), check->isShowingBinding());
    });
    signInThroughTheApp(kPhone, kCode);
    ASSERT_TRUE(test::waitUntil([&] { return checkPage && location().startsWith(u"/home"_s); }));
    EXPECT_EQ(checkPage->first, invited);
    EXPECT_TRUE(checkPage->second);
    EXPECT_EQ(serviceUser(userId()).email, invited);
    const auto acquired = received(u"users/{uid}/invitations/acquire"_s);
    ASSERT_EQ(acquired.size(), 1);
    EXPECT_EQ(bodyOf(acquired[0]).value(u"token"_s).toString(), token);
    EXPECT_TRUE(presenter->shown.isEmpty());
    for (const auto &line : lines)
        EXPECT_FALSE(line.contains(token)) << "the link's token is never logged: " << line.toStdString();
}

// An invitation survives only until the home pages start, so these open the link before signing in, as
// the invited person does: the start page then goes on to the check page after sign-in.
TEST_P(BindEmailScreensTest, AnAccountWithAnEmailOnlyAcquiresTheInvitation)
{
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    ASSERT_TRUE(app->router()->go(u"/bind_email?token="_s + local::demoInvitationTokens().caseShare));
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    service.journal().clear();

    signInThroughTheApp(local::demoAccount().phone, local::demoAccount().smsCode);
    ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(u"/home"_s); }));
    EXPECT_EQ(received(u"users/{uid}/invitations/acquire"_s).size(), 1);
    EXPECT_TRUE(received(u"users/{uid}/settings"_s).isEmpty()) << "the account keeps its address";
    EXPECT_EQ(serviceUser(local::demoAccount().userId).email, local::demoAccount().email);
}

TEST_P(BindEmailScreensTest, AFailedAcquireIsShownAndLeadsHome)
{
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    ASSERT_TRUE(app->router()->go(u"/bind_email?token="_s + local::demoInvitationTokens().group));
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));

    local::Fault down;
    down.path = u"users/{uid}/invitations/acquire"_s;
    down.status = 503;
    service.injectFault(down);
    signInThroughTheApp(local::demoAccount().phone, local::demoAccount().smsCode);
    ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(u"/home"_s); }));
    EXPECT_EQ(presenter->shown, QStringList{u"503 Service Unavailable"_s});
}

TEST_P(BindEmailScreensTest, AnUnknownLinkIsReportedBeforeTheStartPageAndNoLinkIsNoRequest)
{
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    service.journal().clear();

    ASSERT_TRUE(app->router()->go(u"/bind_email"_s));
    EXPECT_EQ(location(), u"/auth"_s);
    ASSERT_TRUE(app->router()->go(u"/bind_email?token="_s));
    EXPECT_EQ(location(), u"/auth"_s);
    EXPECT_TRUE(received(u"invitation/token/*"_s).isEmpty());

    ASSERT_TRUE(app->router()->go(u"/bind_email?token=no-such-link"_s));
    NoticeDialog *notice = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (notice = app->findChild<NoticeDialog *>()) != nullptr; }));
    EXPECT_EQ(notice->title(), u"Error"_s);
    // The service's "not found" told as what it means for a link.
    EXPECT_EQ(notice->message(), u"Unable to get email from this token"_s);
    EXPECT_TRUE(location().startsWith(u"/bind_email"_s)) << "the start page waits for the dialog";
    notice->okButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
}

TEST_P(BindEmailScreensTest, ASecondLinkOpensItsOwnInvitation)
{
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    service.journal().clear();

    const auto &tokens = local::demoInvitationTokens();
    ASSERT_TRUE(app->router()->go(u"/bind_email?token="_s + tokens.group));
    QPointer<QWidget> first = page();
    ASSERT_TRUE(qobject_cast<BindEmailEntryScreen *>(first));
    // The second link arrives while the first page is still up.
    ASSERT_TRUE(app->router()->go(u"/bind_email?token="_s + tokens.caseShare));
    EXPECT_TRUE(qobject_cast<BindEmailEntryScreen *>(page()));
    EXPECT_NE(page(), first.data()) << "the page is built for the new token";

    ASSERT_TRUE(test::waitUntil([&] { return received(u"invitation/token/*"_s).size() == 2; }));
    const auto lookups = received(u"invitation/token/*"_s);
    EXPECT_EQ(lookups[0].path, u"invitation/token/"_s + tokens.group);
    EXPECT_EQ(lookups[1].path, u"invitation/token/"_s + tokens.caseShare);
    // The invitation held in the end is the second link's.
    const auto held = [&]() -> std::optional<QString> {
        const auto *state = std::get_if<BindVisitorInfoUpdatedState>(&scope->bindVisitorInfoBloc()->state());
        return state && state->details ? state->details->entityType : std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return held() == u"case"_s; }));
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
}

INSTANTIATE_TEST_SUITE_P(Widths, BindEmailScreensTest, ::testing::Values(1280, 800),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
