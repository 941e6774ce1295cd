// The main road end to end: the real start-up (registry, every application-wide holder, the window)
// against the local service in-process, driven through the widgets as a person would.
#include "core/app_config.h"
#include "core/bloc.h"
#include "di/locator.h"
#include "local_service.h"
#include "presentation/app/app_start.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/navigation_area/user_settings_button.h"
#include "presentation/login/login_screen.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The holders whose state the sign-out clears.
constexpr const char16_t *kSignOutClears[] = {u"CaseListBloc: ", u"UserSettingsBloc: ",
                                              u"NotificationBloc: "};

// Records the order in which holders receive their events.
struct EventRecorder final : BlocObserver {
    QStringList events;
    void onEvent(BlocBase &bloc, const QString &text) override { events << bloc.name() + u": "_s + text; }
};

class MainRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Locator::reset();
        ASSERT_NE(service.start(0), 0);
        service.seedDemo();
        AppConfig config;
        config.pointAtService(service.rootUrl());
        AppConfig::setInstance(config);
    }

    void TearDown() override
    {
        window.reset();
        Locator::reset();
        AppConfig::setInstance(AppConfig());
    }

    // A run of the program: the same start-up as `main`, with the keychain kept in memory across runs.
    void startRun()
    {
        window.reset();
        Locator::reset();
        window = test::await(startApplication(store));
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(test::waitUntil([&] { return window->router() && window->router()->hasLocation(); }));
    }

    QString location() const { return window->router()->location(); }
    template <typename T> T *page() const { return qobject_cast<T *>(window->routerView()->page()); }
    template <typename T> T *dialog() const
    {
        auto *route = window->overlay()->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    NavigationItems *navigation() const { return window->findChild<NavigationItems *>(); }
    qsizetype identityRequests() const
    {
        return service.journal().matching(u"identitytoolkit/*"_s).size() +
               service.journal().matching(u"securetoken/*"_s).size();
    }

    void signInWithTheDemoNumber(const local::SeedAccount &account)
    {
        ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
        QTest::mouseClick(page<AuthChoiceScreen>()->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return page<LoginScreen>() != nullptr; }));
        // The form starts on "+1"; the number is typed without it.
        QTest::keyClicks(page<LoginScreen>()->phoneField(), account.phone.mid(2));
        QTest::mouseClick(page<LoginScreen>()->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
        // The code the service "sent" for this number.
        const auto code = service.identity().lastCode(account.phone);
        ASSERT_TRUE(code);
        QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), *code);
        QTest::mouseClick(dialog<SmsCodeWindow>()->submitButton(), Qt::LeftButton);
    }

    local::LocalService service;
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::unique_ptr<MyApp> window;
};

TEST_F(MainRoadTest, SignInByPhoneAndCodeThenSignOutThenAStoredSessionSignsInWithoutTheIdentityService)
{
    startRun();
    EXPECT_EQ(location(), u"/auth"_s);
    signInWithTheDemoNumber(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    ASSERT_TRUE(test::waitUntil([&] { return navigation() && navigation()->entry(u"Cases"_s); }));
    EXPECT_TRUE(navigation()->entry(u"Cases"_s)->isVisible());
    auto *emailPopup = window->findChild<ForceEmailSetupPopup *>();
    ASSERT_TRUE(emailPopup);
    EXPECT_TRUE(test::waitUntil([&] { return !emailPopup->isVisible(); }, std::chrono::milliseconds(500)))
        << "the demo user has an e-mail address: no set-up pop-up";

    // Signing out through the settings window ends on the sign-in page, with no dialog left.
    auto *userButton = window->findChild<UserSettingsButton *>();
    ASSERT_TRUE(test::waitUntil(
        [&] { return (userButton = window->findChild<UserSettingsButton *>()) && userButton->isVisible(); }));
    QTest::mouseClick(userButton, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SettingsWindow>() != nullptr; }));
    auto *observer = BlocObserver::global();
    EventRecorder recorder;
    BlocObserver::setGlobal(&recorder);
    QTest::mouseClick(dialog<SettingsWindow>()->mainContent()->logoutButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && page<AuthChoiceScreen>(); }));
    // The shell clears the application-wide state of the signed-out user (each holder handles its clear
    // from its own queue, so their handling order is not fixed; other holders may clear too).
    const auto clears = [&] { return recorder.events.filter(u"Clear"_s).join(u'\n'); };
    const auto cleared = [&] {
        const QString all = clears();
        return std::all_of(std::begin(kSignOutClears), std::end(kSignOutClears),
                           [&](const char16_t *holder) { return all.contains(QString::fromUtf16(holder)); });
    };
    EXPECT_TRUE(test::waitUntil(cleared)) << clears().toStdString();
    BlocObserver::setGlobal(observer);
    EXPECT_TRUE(window->overlay()->routes().isEmpty());
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s));

    // Sign in again, close the program, start it again: the stored session is enough.
    signInWithTheDemoNumber(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    service.journal().clear();
    startRun();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    EXPECT_EQ(identityRequests(), 0);
}

TEST_F(MainRoadTest, AUserWithSomeModulesOffSeesOnlyTheirEntries)
{
    startRun();
    signInWithTheDemoNumber(local::secondAccount());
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
    startRun();
    signInWithTheDemoNumber(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s));

    // The service restarts and forgets every session it handed out; the program starts again.
    local::LocalService restarted;
    ASSERT_NE(restarted.start(0), 0);
    restarted.seedDemo();
    AppConfig config;
    config.pointAtService(restarted.rootUrl());
    AppConfig::setInstance(config);
    startRun();
    ASSERT_TRUE(test::waitUntil(
        [&] { return location() == u"/auth"_s && page<AuthChoiceScreen>() && dialog<NoticeDialog>(); }));
    // Asserts that nothing else comes up, which takes a fixed wait: the requests of the start are still
    // landing.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(500));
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
    EXPECT_FALSE(emailPopup && emailPopup->isVisible());
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s));

    QTest::mouseClick(notice->okButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    // The program goes before the service it talks to.
    window.reset();
    Locator::reset();
}

} // namespace
} // namespace vesparo
