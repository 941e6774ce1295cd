// The e-mail set-up pop-up over a page, for a signed-in account without an e-mail address, at a wide and
// a narrow window: it takes the clicks and the keys, and its own buttons work from the keyboard.
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/home/home_menu/settings/change_email_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QApplication>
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
        pageField = new QLineEdit;
        ui->pageLayout->addWidget(pageField);
        pageField->setFocus();
        return new ForceEmailSetupPopup(*scope, *router, ui->page);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(ui->window->windowHandle(), key, modifiers);
    }

    std::unique_ptr<test::UiTestWindow> ui;
    QPushButton *pageButton = nullptr;
    QLineEdit *pageField = nullptr;
    int pageClicks = 0;
};

TEST_P(ForceEmailSetupPopupTest, CoversThePagesUntilAnEmailIsSetUp)
{
    signIn(); // a number without an account: the new account has no e-mail address
    auto *popup = build();
    ASSERT_TRUE(test::waitUntil([&] { return popup->isShown(); }));
    EXPECT_EQ(popup->route()->geometry(), ui->window->rect()) << "over the whole window";
    auto *message = popup->window()->findChild<QLabel *>();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isVisible());
    QTest::mouseClick(ui->window->windowHandle(), Qt::LeftButton, {},
                      pageButton->mapTo(ui->window.get(), pageButton->rect().center()));
    EXPECT_EQ(pageClicks, 0) << "the veil takes every click";

    test::saveScreenshot(ui->window.get(), u"force_email_%1"_s.arg(GetParam()));

    // The keyboard goes round the two buttons and nowhere else, whatever is typed or asked for by code.
    const auto onButtons = [&] {
        const auto *focus = QApplication::focusWidget();
        return focus == popup->logoutButton() || focus == popup->setUpEmailButton();
    };
    EXPECT_TRUE(onButtons());
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab, i == 3 ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(onButtons()) << "after key " << i;
    }
    key(Qt::Key_A);
    pageField->setFocus();
    EXPECT_TRUE(onButtons());
    EXPECT_TRUE(pageField->text().isEmpty());
    EXPECT_EQ(pageClicks, 0);

    // Return on "Set Up Email" opens the settings window, above the veil.
    while (QApplication::focusWidget() != popup->setUpEmailButton())
        key(Qt::Key_Tab);
    key(Qt::Key_Return);
    auto *window = ui->window->findChild<SettingsWindow *>();
    ASSERT_TRUE(window);
    EXPECT_EQ(ui->host->topRoute()->content(), window);
    EXPECT_TRUE(window->isVisible());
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
    ASSERT_TRUE(test::waitUntil([&] { return !popup->isShown(); }));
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
    EXPECT_FALSE(popup->isShown());

    // A failed load settles with an empty record: the address is unknown, not missing.
    scope->userSettingsBloc()->add(ClearUserSettingsEvent{});
    local::Fault down;
    down.path = u"users/{uid}/setting"_s;
    down.status = 503;
    service.injectFault(down);
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return settings() && settings()->error; }));
    EXPECT_TRUE(settings()->settings.email.isEmpty());
    EXPECT_FALSE(popup->isShown());

    // The account loses its address: the pop-up comes.
    service.store().user(local::demoAccount().userId).email.clear();
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return popup->isShown(); }));
    // It belongs to the pages it covers: it goes with them and comes back with them.
    ui->page->hide();
    EXPECT_FALSE(popup->isShown());
    ui->page->show();
    ASSERT_TRUE(popup->isShown());
    click(popup->logoutButton());
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::holds_alternative<AuthLoggedOutState>(scope->authBloc()->state()); }));
}

INSTANTIATE_TEST_SUITE_P(Widths, ForceEmailSetupPopupTest, ::testing::Values(1280, 800),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
