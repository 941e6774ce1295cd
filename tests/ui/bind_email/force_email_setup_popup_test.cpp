// The e-mail set-up pop-up over a page, for a signed-in account without an e-mail address, at a wide and
// a narrow window.
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/home/home_menu/settings/change_email_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class ForceEmailSetupPopupTest : public test::AppSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        ui.reset();
        AppSessionFixture::TearDown();
    }

    ForceEmailSetupPopup *build()
    {
        startSignedIn();
        EXPECT_TRUE(router->go(u"/home"_s));
        ui = std::make_unique<test::UiTestWindow>(QSize(GetParam(), 800));
        pageButton = new QPushButton(u"A page"_s);
        QObject::connect(pageButton, &QPushButton::clicked, [this] { ++pageClicks; });
        ui->pageLayout->addWidget(pageButton);
        return new ForceEmailSetupPopup(*scope, *router, ui->page);
    }

    std::unique_ptr<test::UiTestWindow> ui;
    QPushButton *pageButton = nullptr;
    int pageClicks = 0;
};

TEST_P(ForceEmailSetupPopupTest, CoversThePagesUntilAnEmailIsSetUp)
{
    signIn(); // a number without an account: the new account has no e-mail address
    auto *popup = build();
    ASSERT_TRUE(test::waitUntil([&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->geometry(), ui->page->rect());
    EXPECT_TRUE(popup->findChild<QLabel *>() != nullptr);
    QTest::mouseClick(ui->window->windowHandle(), Qt::LeftButton, {},
                      pageButton->mapTo(ui->window.get(), pageButton->rect().center()));
    EXPECT_EQ(pageClicks, 0) << "the veil takes every click";

    test::saveScreenshot(ui->window.get(), u"force_email_%1"_s.arg(GetParam()));

    click(popup->setUpEmailButton());
    auto *window = ui->window->findChild<SettingsWindow *>();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->page(), SettingsPage::changeEmail);
    auto *change = window->changeEmailContent();
    ASSERT_TRUE(test::waitUntil([&] { return (change = window->changeEmailContent()) != nullptr; }));
    EXPECT_EQ(change->currentEmailField()->text(), u"--"_s);
    EXPECT_EQ(change->verifiedLabel()->text(), u"Not Verified"_s);

    const QString email = u"new.user@demo.vesparo.test"_s;
    type(change->newEmailField(), email);
    click(change->sendCodeButton());
    ASSERT_TRUE(test::waitUntil([&] { return service.store().emailCode(email).has_value(); }));
    ASSERT_TRUE(test::waitUntil([&] { return settings()->newEmailVerificationCodeSent; }));
    type(change->codeField(), *service.store().emailCode(email));
    click(change->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(settings()->settings.email, email);
}

TEST_P(ForceEmailSetupPopupTest, AbsentWithAnEmailOrAnUnreadAccountAndLogOutSignsOut)
{
    signInAs(local::demoAccount());
    auto *popup = build();
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<UserSettingsUpdatedState>(&scope->userSettingsBloc()->state());
        return s && !s->settings.email.isEmpty() && scope->userSettingsBloc()->isIdle();
    }));
    EXPECT_FALSE(popup->isVisible());

    // A failed load settles with an empty record: the address is unknown, not missing.
    scope->userSettingsBloc()->add(ClearUserSettingsEvent{});
    local::Fault down;
    down.path = u"users/{uid}/setting"_s;
    down.status = 503;
    service.injectFault(down);
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return settings() && settings()->error; }));
    EXPECT_TRUE(settings()->settings.email.isEmpty());
    EXPECT_FALSE(popup->isVisible());

    // The account loses its address: the pop-up comes.
    service.store().user(local::demoAccount().userId).email.clear();
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return popup->isVisible(); }));
    click(popup->logoutButton());
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::holds_alternative<AuthLoggedOutState>(scope->authBloc()->state()); }));
}

INSTANTIATE_TEST_SUITE_P(Widths, ForceEmailSetupPopupTest, ::testing::Values(1280, 800),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
