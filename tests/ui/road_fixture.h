#pragma once

#include "core/app_config.h"
#include "di/locator.h"
#include "local_service.h"
#include "presentation/app/app_start.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/home_base.h"
#include "presentation/login/login_screen.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace vesparo::test {

// The real application, started as `main` starts it, against the local service in-process with the demo
// data, driven through its widgets as a person would.
class RoadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Locator::reset();
        ASSERT_NE(service.start(0), 0);
        service.seedDemo();
        seed();
        AppConfig config;
        config.pointAtService(service.rootUrl());
        AppConfig::setInstance(config);
    }

    void TearDown() override
    {
        window.reset();
        // The window's deferred deletions run while the services they reach are still registered.
        QCoreApplication::processEvents();
        Locator::reset();
        AppConfig::setInstance(AppConfig());
    }

    // Changes to the demo data that the application must already find when it starts.
    virtual void seed() {}

    // A run of the program, the same start-up as `main`; the keychain (`store`) outlives the runs, so a
    // second call is the program started again.
    void startApp(QSize size = {1280, 800})
    {
        if (window) {
            window.reset();
            Locator::reset();
        }
        window = await(startApplication(store));
        // Windows that slide in would make each step wait for them.
        if (!overlayAnimated)
            window->overlay()->setAnimated(false);
        window->resize(size);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->router() && window->router()->hasLocation(); }));
    }

    // From the start page through the number and the code the service "sent", up to pressing "Submit".
    void submitSignIn(const local::SeedAccount &account)
    {
        ASSERT_TRUE(waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
        QTest::mouseClick(page<AuthChoiceScreen>()->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page<LoginScreen>() != nullptr; }));
        // The form starts on "+1"; the number is typed without it.
        QTest::keyClicks(page<LoginScreen>()->phoneField(), account.phone.mid(2));
        QTest::mouseClick(page<LoginScreen>()->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
        const auto code = service.identity().lastCode(account.phone);
        ASSERT_TRUE(code);
        QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), *code);
        QTest::mouseClick(dialog<SmsCodeWindow>()->submitButton(), Qt::LeftButton);
    }

    // Signs in and lands on the case list.
    void signIn(const local::SeedAccount &account)
    {
        submitSignIn(account);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/home/cases"); }));
    }

    // What the home pages raise on their own after sign-in (the demo user's pending invitations and, when
    // due, the referral notice), closed unanswered.
    void closeHomeWindows()
    {
        const auto home = [&] { return qobject_cast<HomeBase *>(window->routerView()->homeShell()); };
        ASSERT_TRUE(waitUntil([&] { return home() && home()->invitationWindow(); }));
        for (auto *route : window->overlay()->routes())
            route->pop();
        ASSERT_TRUE(waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    }

    // The identity service refuses the session for good at its next refresh, and every token given so far
    // stops working: the next request signs the user out.
    void refuseTheSession()
    {
        service.identity().expireAllTokens();
        service.injectFault(
            {.path = QStringLiteral("securetoken/v1/token"),
             .count = 100,
             .status = 400,
             .body = R"({"error":{"code":400,"message":"TOKEN_EXPIRED","status":"INVALID_ARGUMENT"}})"});
    }

    // Waits for the sign-in page, closes the notice that says why, and lets the identity service sign in
    // again.
    void expectSessionExpired()
    {
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/auth"); }));
        ASSERT_TRUE(waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
        EXPECT_EQ(dialog<NoticeDialog>()->title(), QStringLiteral("Session Expired"));
        QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dialog<NoticeDialog>() == nullptr; }));
        service.faults().clear();
    }

    // The "Error" dialog on top: its text, once closed.
    QString closeTheError()
    {
        NoticeDialog *error = nullptr;
        if (!waitUntil([&] { return (error = dialog<NoticeDialog>()) != nullptr; }))
            return QStringLiteral("<nothing said>");
        EXPECT_EQ(error->title(), QStringLiteral("Error"));
        const QString text = error->message();
        QTest::mouseClick(error->okButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return dialog<NoticeDialog>() != error; }));
        return text;
    }

    QString location() const { return window->router() ? window->router()->location() : QString(); }
    template <typename T> T *page() const
    {
        return window->routerView() ? qobject_cast<T *>(window->routerView()->page()) : nullptr;
    }
    template <typename T> T *dialog() const
    {
        auto *route = window->overlay()->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    local::LocalService service;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<MyApp> window;
    // Set before `startApp` by a test that wants the overlay's slides, as the program has them.
    bool overlayAnimated = false;
};

} // namespace vesparo::test
