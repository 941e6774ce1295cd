// The settings window against the demo service: the name and e-mail changes end to end, at a wide and a
// narrow window. With VESPARO_SCREENSHOT_DIR set it also writes PNGs of both pages at both widths.
#include "bloc/user_event/user_event_names.h"
#include "presentation/home/home_menu/settings/change_email_content_area.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/focus_ring.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The test parameter is the width of the host window in pixels. Session, service, router and bloc
// scope come from the base fixture; this class adds the window and the helpers that open the
// settings over it and read what came out.
class SettingsWindowTest : public test::AppSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        // The widgets work on the scope and router of the base fixture, so they have to go before
        // the base takes those down.
        ui.reset();
        AppSessionFixture::TearDown();
    }

    // Signed in as the demo user on the cases page, with the window open over it.
    SettingsWindow *open(SettingsPage page = SettingsPage::main)
    {
        // Without a scope this is the first call in the test and the session is built; a later
        // call finds it and just shows another settings window in the same session, as the test of
        // closed windows does.
        if (!scope) {
            signInAs(demo);
            startSignedIn();
            // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT
            // macros.
            EXPECT_TRUE(router->go(u"/home/cases"_s));
            ui = std::make_unique<test::UiTestWindow>(QSize(GetParam(), 800));
        }
        auto *window = showSettingsWindow(*scope, *router, ui->page, page);
        EXPECT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
        return window;
    }

    // Every snack bar shown or queued, in order; each is let run out on the window's clock.
    QStringList snackBars()
    {
        QStringList texts;
        // Reading drains the queue: three seconds on the fake clock end the current bar and bring
        // up the next one. A second call therefore returns just the bars shown since the first,
        // which the tests rely on when they compare whole lists.
        while (auto *bar = ui->host->currentSnackBar()) {
            texts << bar->text();
            ui->clock->advance(std::chrono::seconds(3));
        }
        return texts;
    }

    QStringList usageEvents()
    {
        QStringList names;
        for (const auto &event : service.store().data().usageEvents)
            names << event.event + u' ' + event.path;
        return names;
    }

    void screenshot(const QString &name)
    {
        // The width is part of the file name, so the two parameter runs write settings_main_1280
        // and settings_main_800 instead of overwriting each other.
        test::saveScreenshot(ui->window.get(), u"settings_%1_%2"_s.arg(name).arg(GetParam()));
    }

    std::unique_ptr<test::UiTestWindow> ui;
    // The account as seeded. What the service holds after a change is read with
    // serviceUser(demo.userId), since the id stays the same when name and address change.
    const local::SeedAccount &demo = local::demoAccount();
};

TEST_P(SettingsWindowTest, EditsTheNameAndChangesTheEmailWithAMailedCode)
{
    auto *window = open();
    EXPECT_EQ(window->currentUrl(), u"/home/cases"_s);
    // The window keeps 80 pixels free in total: the limit is 1200 in the 1280 run and 720 in the
    // 800 run, and kWidth applies where it is smaller.
    EXPECT_EQ(window->width(), std::min(SettingsWindow::kWidth, GetParam() - 80));
    auto *main = window->mainContent();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->nameField()->text(), demo.name);
    EXPECT_EQ(main->emailField()->text(), demo.email);
    EXPECT_FALSE(main->mobileField()->text().isEmpty());
    EXPECT_TRUE(main->mobileField()->isReadOnly());
    EXPECT_EQ(main->webAppButton()->toolTip(), u"Go to our Web App to update"_s);
    QList<QUrl> opened;
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    click(main->webAppButton());
    // The opener is set globally and captures a local list by reference, so it is taken out before
    // any ASSERT could leave the test and let the list die under it.
    setExternalUrlOpener({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AppConfig::instance().webAppUrl())});
    screenshot(u"main"_s);

    main->nameField()->clear();
    type(main->nameField(), u"   "_s);
    EXPECT_FALSE(main->saveButton()->isEnabled()) << "a name of blanks cannot be saved";
    // Typed behind the three blanks, so the field holds blanks on both sides of the name. The
    // service and, after the save, the field itself must both end up with the bare "Dana W.".
    type(main->nameField(), u"Dana W.  "_s);
    ASSERT_TRUE(main->saveButton()->isEnabled());
    click(main->saveButton());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->updateDisplayNameSuccess; }));
    EXPECT_EQ(serviceUser(demo.userId).name, u"Dana W."_s);
    EXPECT_EQ(main->nameField()->text(), u"Dana W."_s);
    EXPECT_EQ(snackBars(), QStringList{u"Your Name has been updated"_s});

    click(main->changeEmailButton());
    ASSERT_EQ(window->page(), SettingsPage::changeEmail);
    auto *change = window->changeEmailContent();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->currentEmailField()->text(), demo.email);
    EXPECT_EQ(change->verifiedLabel()->text(), u"Verified"_s);
    // The two pages differ in their way out: this one has a back button and no close button, while
    // the main page is closed with the latter.
    ASSERT_TRUE(window->backButton() && !window->closeButton());

    const QString newEmail = u"dana.new@demo.vesparo.test"_s;
    // Unlike the name, the address is not trimmed: a leading blank keeps the send button disabled.
    type(change->newEmailField(), u" "_s + newEmail);
    EXPECT_FALSE(change->sendCodeButton()->isEnabled()) << "a blank before the address makes it invalid";
    change->newEmailField()->clear();
    type(change->newEmailField(), newEmail);
    type(change->codeField(), u"000000"_s);
    screenshot(u"change_email"_s);
    click(change->sendCodeButton());
    ASSERT_TRUE(test::waitUntil([&] { return change->sendCodeButton()->text() == u"Code Sent"_s; }));
    EXPECT_TRUE(change->newEmailField()->isReadOnly());
    EXPECT_FALSE(change->sendCodeButton()->isEnabled());
    EXPECT_EQ(snackBars(), QStringList{u"Email Verification has been sent"_s});

    // The store plays the mailbox: the code is looked up by the new address, the one it was sent
    // to.
    const auto code = service.store().emailCode(newEmail);
    ASSERT_TRUE(code);
    // The field still holds the 000000 typed before the screenshot, and typing would add to it.
    change->codeField()->clear();
    type(change->codeField(), *code);
    click(change->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->updateEmailSuccess; }));
    ASSERT_EQ(window->page(), SettingsPage::main) << "a verified address leads back to the main page";
    // The pages are asked for again because a switch replaces them; the earlier main and change
    // pointers must not be used from here on.
    EXPECT_EQ(window->mainContent()->emailField()->text(), newEmail);
    EXPECT_EQ(window->mainContent()->nameField()->text(), u"Dana W."_s);
    EXPECT_EQ(serviceUser(demo.userId).email, newEmail);
    // One press of Verify runs two steps, the check of the code and the change of the address, and
    // each has its own bar, in that order.
    EXPECT_EQ(snackBars(),
              (QStringList{u"Your Email has been verified"_s, u"Your Email has been updated"_s}));

    const QStringList tracked{u"vs_user_settings-user-name_updated /home/cases"_s,
                              u"vs_user_settings-user-email_updated /home/cases"_s};
    // The events reach the store some time after the success state. Waiting for at least two and
    // then comparing the whole list also catches a surplus event. The path is that of the page
    // beneath the window.
    ASSERT_TRUE(test::waitUntil([&] { return usageEvents().size() >= 2; }));
    EXPECT_EQ(usageEvents(), tracked);
    EXPECT_TRUE(presenter->shown.isEmpty());
}

TEST_P(SettingsWindowTest, TheNameFieldFollowsTheStoredNameButNeverWipesAnEdit)
{
    auto *window = open();
    auto *name = window->mainContent()->nameField();
    ASSERT_EQ(name->text(), demo.name);

    // Changed elsewhere (the web application): an untouched field takes the new name.
    service.store().updateSettings(demo.userId, {{u"name"_s, u"Dana Web"_s}});
    // The store was changed behind the bloc's back, so the new name reaches the window through
    // this load.
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return settings()->settings.name == u"Dana Web"_s; }));
    EXPECT_EQ(name->text(), u"Dana Web"_s);

    // A load that settles while the user is typing keeps what was typed.
    type(name, u" Jr"_s);
    service.store().updateSettings(demo.userId, {{u"name"_s, u"Dana Again"_s}});
    scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
    // Waiting for the loaded name in the state proves that the load has settled; checked earlier,
    // the field would keep its text simply because nothing had arrived yet.
    ASSERT_TRUE(test::waitUntil([&] { return settings()->settings.name == u"Dana Again"_s; }));
    EXPECT_EQ(name->text(), u"Dana Web Jr"_s);
}

TEST_P(SettingsWindowTest, WhileARequestRunsOnlyTheWaysOutWorkAndFailuresAreShown)
{
    auto *window = open(SettingsPage::changeEmail);
    auto *change = window->changeEmailContent();
    ASSERT_TRUE(change);
    type(change->newEmailField(), u"dana.other@demo.vesparo.test"_s);
    type(change->codeField(), u"111111"_s);

    local::Fault slow;
    slow.path = u"users/{uid}/email/verification"_s;
    // The delay holds the answer back long enough for the loading state to be seen and the buttons
    // checked while it lasts.
    slow.delayMs = 400;
    service.injectFault(slow);
    click(change->sendCodeButton());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loading; }));
    EXPECT_FALSE(change->sendCodeButton()->isEnabled());
    EXPECT_FALSE(change->verifyButton()->isEnabled());
    EXPECT_TRUE(window->backButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->newEmailVerificationCodeSent; }));

    // A wrong code: the service's text in the "Error" dialog; the page and its fields stay.
    click(change->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty(); }));
    EXPECT_EQ(presenter->shown, QStringList{u"Verification failed"_s});
    EXPECT_EQ(window->page(), SettingsPage::changeEmail);
    EXPECT_EQ(change->newEmailField()->text(), u"dana.other@demo.vesparo.test"_s);
    EXPECT_FALSE(change->newEmailField()->isReadOnly()) << "any later state unlocks the address";
    EXPECT_EQ(change->sendCodeButton()->text(), u"Send Code"_s);
    EXPECT_EQ(serviceUser(demo.userId).email, demo.email);

    // The main page while loading: only "Log out" and the close button.
    click(window->backButton());
    auto *main = window->mainContent();
    ASSERT_TRUE(main);
    slow.path = u"users/{uid}/settings"_s;
    // A fault is spent on the request it meets, so the changed one has to be injected again.
    service.injectFault(slow);
    // The name was not edited: saving it unchanged is allowed and still sends a request, which is
    // all this part needs.
    click(main->saveButton());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loading; }));
    for (auto *button : {main->saveButton(), main->webAppButton(), main->changeEmailButton()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(main->logoutButton()->isEnabled());
    EXPECT_TRUE(window->closeButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->updateDisplayNameSuccess; }));

    // "Log out" signs out and closes the window.
    auto *route = OverlayRoute::of(window);
    click(main->logoutButton());
    // The window closes within the click itself, while the sign-out is waited for; the route was
    // looked up beforehand, when the window was sure to be there.
    EXPECT_TRUE(route->isFinished());
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::holds_alternative<AuthLoggedOutState>(scope->authBloc()->state()); }));
}

// What the user typed on one page and did not send is there again after a visit of the other page, and
// after a save the service refused.
TEST_P(SettingsWindowTest, TypedTextSurvivesThePageSwitchAndARefusedSave)
{
    auto *window = open();
    auto *main = window->mainContent();
    ASSERT_TRUE(main);
    main->nameField()->clear();
    type(main->nameField(), u"Dana Q. Whitfield"_s);
    click(main->changeEmailButton());
    ASSERT_EQ(window->page(), SettingsPage::changeEmail);
    auto *change = window->changeEmailContent();
    ASSERT_TRUE(change);
    type(change->newEmailField(), u"dana.new@demo.vesparo.test"_s);
    click(window->backButton());
    // This is a new page object, so the text found in it was restored from what the old page held
    // and not simply left in the widget.
    main = window->mainContent();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->nameField()->text(), u"Dana Q. Whitfield"_s);
    EXPECT_TRUE(main->saveButton()->isEnabled());
    click(main->changeEmailButton());
    ASSERT_TRUE(window->changeEmailContent());
    EXPECT_EQ(window->changeEmailContent()->newEmailField()->text(), u"dana.new@demo.vesparo.test"_s);
    click(window->backButton());
    main = window->mainContent();
    ASSERT_TRUE(main);

    // The save refused: said, and the typed name stays to be saved again.
    service.injectFault({.path = u"users/{uid}/settings"_s, .method = "POST", .status = 500});
    click(main->saveButton());
    // Both conditions count: the save button is disabled while loading, and a click made as soon
    // as the dialog appears could be lost.
    ASSERT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty() && !settings()->loading; }));
    EXPECT_EQ(presenter->shown, QStringList{u"500 Internal Server Error"_s});
    EXPECT_EQ(main->nameField()->text(), u"Dana Q. Whitfield"_s);
    EXPECT_NE(serviceUser(demo.userId).name, u"Dana Q. Whitfield"_s);
    // The fault was used up by the first save, so the same click now goes through with the text
    // that stayed in the field.
    click(main->saveButton());
    ASSERT_TRUE(test::waitUntil([&] { return serviceUser(demo.userId).name == u"Dana Q. Whitfield"_s; }));
}

TEST_P(SettingsWindowTest, OutcomesAreAnnouncedOnlyWhileTheWindowIsOpen)
{
    auto *window = open();
    auto *route = OverlayRoute::of(window);
    click(window->closeButton());
    ASSERT_TRUE(route->isFinished());
    // With the window closed the event goes straight to the bloc, which still completes the
    // change; only the announcement is missing.
    scope->userSettingsBloc()->add(UpdateDisplayNameEvent{u"Dana Closed"_s});
    ASSERT_TRUE(test::waitUntil([&] { return settings()->updateDisplayNameSuccess; }));
    EXPECT_TRUE(snackBars().isEmpty());

    // Group outcomes reach the window too.
    open();
    scope->userSettingsBloc()->add(CreateGroupEvent{u"Appeals"_s});
    ASSERT_TRUE(test::waitUntil([&] { return settings()->createGroupSuccess; }));
    // Just the group's text: the name change made while the window was closed is not announced
    // belatedly by the new one.
    EXPECT_EQ(snackBars(), QStringList{u"A New Group has been created"_s});
}

// The button that switches pages goes with its page, and the keyboard with it: it must land on the new
// page's first control (as it does when the window opens), and never on what holds the pages, which a
// ring would then frame whole.
TEST_P(SettingsWindowTest, SwitchingPagesPutsTheKeyboardOnAControlNotOnThePage)
{
    auto *window = open();
    ASSERT_TRUE(window->mainContent());
    // Keys sent to the native window travel to whichever widget has the focus, as real ones do.
    // Sent to a chosen widget they would arrive there regardless of focus and prove nothing.
    QWindow *keys = ui->window->windowHandle();
    const auto page = [&]() -> QWidget * {
        return window->mainContent() ? static_cast<QWidget *>(window->mainContent())
                                     : window->changeEmailContent();
    };
    const auto focusName = [] {
        const auto *w = QApplication::focusWidget();
        return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString()
                 : std::string("no focus");
    };
    // A ring at least as tall as the page frames a container and not a control; no ring at all is
    // fine here.
    const auto ringAroundThePage = [&] {
        const auto *ring = FocusRing::shownRing();
        return ring && ring->height() >= page()->height();
    };
    EXPECT_TRUE(test::waitUntil([&] { return window->mainContent()->nameField()->hasFocus(); }))
        << "opened: " << focusName();
    // Tab until `target` has the keyboard, never stopping on a container of the page on the way.
    const auto tabTo = [&](QWidget *target) {
        // The limit of 30 turns a target that Tab cannot reach into a failure instead of an
        // endless loop.
        for (int i = 0; i < 30 && !target->hasFocus(); ++i) {
            QTest::keyClick(keys, Qt::Key_Tab);
            const auto *w = QApplication::focusWidget();
            ASSERT_TRUE(w && !w->isAncestorOf(page())) << "Tab stopped on " << focusName();
        }
        ASSERT_TRUE(target->hasFocus()) << focusName();
    };

    struct Way {
        const char *name;
        std::function<void(QAbstractButton *)> press;
    };
    const Way ways[] = {
        {"by a click", [](QAbstractButton *button) { click(button); }},
        {"by the keyboard",
         [&](QAbstractButton *button) {
             tabTo(button);
             QTest::keyClick(keys, Qt::Key_Space);
         }},
    };
    // Each round leaves from the main page and returns to it, so the second starts where the first
    // did, with the keyboard in the name field.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        way.press(window->mainContent()->changeEmailButton());
        ASSERT_EQ(window->page(), SettingsPage::changeEmail);
        ASSERT_TRUE(window->changeEmailContent());
        EXPECT_TRUE(test::waitUntil([&] {
            return window->changeEmailContent()->newEmailField()->hasFocus();
        })) << focusName();
        EXPECT_FALSE(ringAroundThePage());

        way.press(window->backButton());
        ASSERT_EQ(window->page(), SettingsPage::main);
        ASSERT_TRUE(window->mainContent());
        EXPECT_TRUE(test::waitUntil([&] { return window->mainContent()->nameField()->hasFocus(); }))
            << focusName();
        EXPECT_FALSE(ringAroundThePage());
    }
    // A whole round of Tab stops on controls only.
    tabTo(window->mainContent()->logoutButton());
    // Tab moves forward only, so coming back from "Log out" to the name field means passing the
    // end of the window and wrapping round.
    tabTo(window->mainContent()->nameField());
}

INSTANTIATE_TEST_SUITE_P(Widths, SettingsWindowTest, ::testing::Values(1280, 800),
                         [](const auto &instance) { return std::to_string(instance.param); });

// Both parts are needed: if either is empty the whole line falls back to dashes. The full form
// ends in a blank, the dashes do not.
TEST(SettingsVersionLine, ReadsVersionPlusBuildOrDashes)
{
    EXPECT_EQ(MainContentArea::versionLine(u"1.4.0"_s, u"52"_s), u"App Version: 1.4.0+52 "_s);
    EXPECT_EQ(MainContentArea::versionLine({}, u"52"_s), u"App Version: --"_s);
    EXPECT_EQ(MainContentArea::versionLine(u"1.4.0"_s, {}), u"App Version: --"_s);
}

} // namespace
} // namespace vesparo
