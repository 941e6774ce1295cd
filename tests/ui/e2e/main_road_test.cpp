// The main road end to end: the real start-up (registry, every application-wide holder, the window)
// against the local service in-process, driven through the widgets as a person would.
#include "accounts/account_store.h"
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/conversation/conversation_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "bloc/usage/usage_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/app_config.h"
#include "core/bloc.h"
#include "di/locator.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/navigation_area/user_settings_button.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "store/demo_seed.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The holders whose state the sign-out clears, in the order it asks them.
const QStringList kSignOutClears{u"CaseListBloc"_s,     u"FileUploadBloc"_s, u"ReportDownloadBloc"_s,
                                 u"UserSettingsBloc"_s, u"UsageBloc"_s,      u"NotificationBloc"_s,
                                 u"ConversationBloc"_s};

// Records the order in which holders receive their events.
struct EventRecorder final : BlocObserver {
    QStringList events;
    void onEvent(BlocBase &bloc, const QString &text) override { events << bloc.name() + u": "_s + text; }
};

class MainRoadTest : public test::RoadFixture {
protected:
    MainRoadTest() { overlayAnimated = true; }

    NavigationItems *navigation() const { return window->findChild<NavigationItems *>(); }
    qsizetype identityRequests() const
    {
        return service.journal().matching(u"identitytoolkit/*"_s).size() +
               service.journal().matching(u"securetoken/*"_s).size();
    }
};

TEST_F(MainRoadTest, SignInByPhoneAndCodeThenSignOutThenAStoredSessionSignsInWithoutTheIdentityService)
{
    startApp();
    EXPECT_EQ(location(), u"/auth"_s);
    signIn(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return navigation() && navigation()->entry(u"Cases"_s); }));
    EXPECT_TRUE(navigation()->entry(u"Cases"_s)->isVisible());
    auto *emailPopup = window->findChild<ForceEmailSetupPopup *>();
    ASSERT_TRUE(emailPopup);
    EXPECT_TRUE(test::waitUntil([&] { return !emailPopup->isShown(); }, std::chrono::milliseconds(500)))
        << "the demo user has an e-mail address: no set-up pop-up";

    // Each holder handles its clear from its own queue: with all of them idle, they start in the order
    // the shell asked them.
    AppScope *scope = window->appScope();
    const auto idle = [scope] {
        return scope->caseListBloc()->isIdle() && scope->fileUploadBloc()->isIdle() &&
               scope->reportDownloadBloc()->isIdle() && scope->userSettingsBloc()->isIdle() &&
               scope->usageBloc()->isIdle() && scope->notificationBloc()->isIdle() &&
               scope->conversationBloc()->isIdle();
    };
    // The demo user's pending invitations (and the referral pop-up) open their windows as the start's
    // loads come in: close whatever comes up, other than the settings window, until all is quiet.
    const auto quietUnder = [&](auto wanted) {
        return [&, wanted] {
            auto *route = window->overlay()->topRoute();
            if (route && !wanted(route))
                route->pop();
            route = window->overlay()->topRoute();
            return (route == nullptr || wanted(route)) && idle();
        };
    };
    ASSERT_TRUE(test::waitUntil(quietUnder([](OverlayRoute *) { return false; })));

    // Signing out through the settings window ends on the sign-in page, with no dialog left.
    auto *userButton = window->findChild<UserSettingsButton *>();
    ASSERT_TRUE(test::waitUntil(
        [&] { return (userButton = window->findChild<UserSettingsButton *>()) && userButton->isVisible(); }));
    QTest::mouseClick(userButton, Qt::LeftButton);
    const auto isSettings = [](OverlayRoute *route) {
        return qobject_cast<SettingsWindow *>(route->content());
    };
    ASSERT_TRUE(test::waitUntil([&] { return quietUnder(isSettings)() && dialog<SettingsWindow>(); }))
        << "the settings window loads the settings again";
    auto *observer = BlocObserver::global();
    EventRecorder recorder;
    BlocObserver::setGlobal(&recorder);
    QTest::mouseClick(dialog<SettingsWindow>()->mainContent()->logoutButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && page<AuthChoiceScreen>(); }));
    // The shell clears the application-wide state of the signed-out user; other holders may clear too.
    const auto clearedHolders = [&] {
        QStringList holders;
        for (const QString &event : std::as_const(recorder.events)) {
            const QString holder = event.section(u": "_s, 0, 0);
            if (event.contains(u"Clear"_s) && kSignOutClears.contains(holder) && !holders.contains(holder))
                holders << holder;
        }
        return holders;
    };
    EXPECT_TRUE(test::waitUntil([&] { return clearedHolders().size() == kSignOutClears.size(); }))
        << clearedHolders().join(u", "_s).toStdString();
    EXPECT_EQ(clearedHolders(), kSignOutClears);
    BlocObserver::setGlobal(observer);
    EXPECT_TRUE(window->overlay()->routes().isEmpty());
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s));

    // Sign in again, close the program, start it again: the stored session is enough.
    signIn(local::demoAccount());
    service.journal().clear();
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    EXPECT_EQ(identityRequests(), 0);
}

TEST_F(MainRoadTest, AFailedFirstSettingsLoadCompletesTheSignInOnTheRestrictedPageWithOneError)
{
    startApp();
    service.injectFault({.path = u"users/{uid}/modules"_s, .method = "GET", .status = 500});
    submitSignIn(local::demoAccount());
    AppScope *scope = window->appScope();
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *in = std::get_if<AuthLoggedInState>(&scope->authBloc()->state());
        return in && in->isUserSettingsLoaded && location() == u"/home/restrict"_s;
    }));
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Error"_s);
    EXPECT_EQ(window->overlay()->routes().size(), 1) << "the failure is told once";
}

TEST_F(MainRoadTest, AModuleSwitchedOffUnderItsPageSendsTheUserHomeOthersStay)
{
    startApp();
    signIn(local::demoAccount());
    AppScope *scope = window->appScope();
    auto &modules = service.store().accounts().user(local::demoAccount().userId).modules;

    // The subscription page is not among the guarded ones.
    ASSERT_TRUE(window->router()->go(u"/home/subscription"_s));
    modules[u"subscription"_s] = false;
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<UserSettingsUpdatedState>(&scope->userSettingsBloc()->state());
        return s && !s->loading && !s->modules.subscription;
    }));
    EXPECT_EQ(location(), u"/home/subscription"_s);

    // The cases page loses its module: home picks the next landing page.
    ASSERT_TRUE(window->router()->go(u"/home/cases/case-carter/documents"_s));
    modules[u"cases"_s] = false;
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/documents"_s; }))
        << location().toStdString();
}

TEST_F(MainRoadTest, AUserWithSomeModulesOffSeesOnlyTheirEntries)
{
    startApp();
    submitSignIn(local::secondAccount());
    ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(u"/home/"_s) && navigation(); }));
    // Cases, documents and research are on: the first of them is the landing page.
    EXPECT_EQ(location(), u"/home/cases"_s);
    QStringList labels;
    for (auto *entry : navigation()->entries())
        labels << entry->label();
    EXPECT_EQ(labels,
              (QStringList{u"Cases"_s, u"Documents"_s, u"Research"_s, u"Documentation"_s, u"Support"_s}));
}

TEST_F(MainRoadTest, ASessionTheRestartedServiceRefusesStartsOnTheSignInPageWithOneNotice)
{
    startApp();
    signIn(local::demoAccount());
    ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s));

    // The service restarts and forgets every session it handed out; the program starts again.
    local::LocalService restarted;
    ASSERT_NE(restarted.start(0), 0);
    restarted.seedDemo();
    AppConfig config;
    config.pointAtService(restarted.rootUrl());
    AppConfig::setInstance(config);
    startApp();
    ASSERT_TRUE(test::waitUntil(
        [&] { return location() == u"/auth"_s && page<AuthChoiceScreen>() && dialog<NoticeDialog>(); }));
    // Asserts that nothing else comes up, which takes a fixed wait: the requests of the start are still
    // landing.
    test::processEventsFor(std::chrono::milliseconds(500));
    EXPECT_EQ(location(), u"/auth"_s);
    ASSERT_EQ(window->overlay()->routes().size(), 1) << "one notice, no error dialogs";
    auto *notice = dialog<NoticeDialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message(), u"Your session has expired. Please sign in again."_s);
    // The start page was built for the restored session (a spinner); signed out, it offers the choice.
    auto *start = page<AuthChoiceScreen>();
    ASSERT_TRUE(start->isShowingChoice());
    ASSERT_TRUE(start->title() && start->signInButton());
    EXPECT_EQ(start->title()->text(), u"Welcome to Vesparo"_s);
    EXPECT_TRUE(start->signInButton()->isVisible());
    auto *emailPopup = window->findChild<ForceEmailSetupPopup *>();
    EXPECT_FALSE(emailPopup && emailPopup->isShown());
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s));

    QTest::mouseClick(notice->okButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    // The program goes before the service it talks to.
    window.reset();
    Locator::reset();
}

} // namespace
} // namespace vesparo
