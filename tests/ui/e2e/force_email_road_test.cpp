// The forced e-mail set-up end to end: a user whose account has no e-mail address signs in through the
// real start-up against the local service; the keyboard cannot get past the pop-up to the pages beneath.
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/home_menu/referral/referral_window.h"
#include "presentation/home/home_menu/settings/change_email_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/notification/invitation_window.h"
#include "store/service_store.h"

#include "support/screenshots.h"
#include "ui/road_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class ForceEmailRoadTest : public test::RoadFixture, public ::testing::WithParamInterface<int> {
protected:
    // The second demo user (cases, documents and research; no invitations waiting, no referral pop-up),
    // without an address.
    void seed() override { service.store().user(local::secondAccount().userId).email.clear(); }

    ForceEmailSetupPopup *popup() const { return window->findChild<ForceEmailSetupPopup *>(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    bool focusOnPopup() const
    {
        const auto *focus = QApplication::focusWidget();
        return popup() && focus && (focus == popup()->logoutButton() || focus == popup()->setUpEmailButton());
    }
    qsizetype pageViews() const
    {
        qsizetype views = 0;
        for (const auto &request : service.journal().matching(u"api/v1/track/event"_s))
            views += request.body.contains("vs_user_app-page_viewed");
        return views;
    }
};

TEST_P(ForceEmailRoadTest, TheKeyboardStaysOnThePopUpsButtonsAndNeverReachesThePagesBeneath)
{
    const int width = GetParam();
    startApp({width, 800});
    signIn(local::secondAccount());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(test::waitUntil([&] { return popup() && popup()->isShown(); }));
    ASSERT_TRUE(test::waitUntil([&] { return focusOnPopup(); }));
    EXPECT_EQ(popup()->route()->geometry(), window->rect()) << "over the whole window";
    // Settled: the start's own page view has been sent.
    ASSERT_TRUE(test::waitUntil([&] { return pageViews() > 0; }));
    const QString where = location();
    const qsizetype views = pageViews();
    test::saveScreenshot(window.get(), u"force_email_road_%1"_s.arg(width));

    // Tab and Shift+Tab go round the two buttons; the navigation and the page never get the keyboard.
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(focusOnPopup()) << "after key " << i << ": "
                                    << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
    // Space and Return press the pop-up's own "Set Up Email": its settings window opens above it,
    // and Escape closes it back to the pop-up.
    while (QApplication::focusWidget() != popup()->setUpEmailButton() && focusOnPopup())
        key(Qt::Key_Tab);
    for (const auto press : {Qt::Key_Space, Qt::Key_Return}) {
        key(press);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<SettingsWindow>() != nullptr; }));
        EXPECT_EQ(dialog<SettingsWindow>()->page(), SettingsPage::changeEmail);
        key(Qt::Key_Escape);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<SettingsWindow>() == nullptr && focusOnPopup(); }));
    }
    for (const auto other : {Qt::Key_N, Qt::Key_Escape, Qt::Key_Down, Qt::Key_PageDown})
        key(other);

    test::processEventsFor(std::chrono::milliseconds(200)); // whatever the keys started has landed
    EXPECT_EQ(location(), where);
    EXPECT_EQ(pageViews(), views) << "no page was opened";
    EXPECT_EQ(window->findChild<CreateCaseWindow *>(), nullptr);
    EXPECT_TRUE(popup()->isShown());
    EXPECT_EQ(window->overlay()->topRoute(), popup()->route());
}

// The demo user, whose pending invitations and referral pop-up open by themselves after sign-in, without an
// address.
class ForceEmailWaitingWindowsRoadTest : public test::RoadFixture {
protected:
    void seed() override
    {
        service.store().user(local::demoAccount().userId).email.clear();
        QSettings().remove(u"NextReferralPopupTime"_s); // the referral pop-up is due
    }
    void TearDown() override
    {
        RoadFixture::TearDown();
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    ForceEmailSetupPopup *popup() const { return window->findChild<ForceEmailSetupPopup *>(); }
    template <typename T> bool opened() const
    {
        for (auto *route : window->overlay()->routes()) {
            if (qobject_cast<T *>(route->content()) && !route->isFinished())
                return true;
        }
        return false;
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(ForceEmailWaitingWindowsRoadTest, TheWindowsThatOpenAfterSignInWaitUntilAnAddressIsSet)
{
    startApp({800, 800});
    signIn(local::demoAccount());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(test::waitUntil([&] { return popup() && popup()->isShown(); }));
    // Settled: the invitations and the modules that the two windows wait for have come in.
    ASSERT_TRUE(test::waitUntil([&] {
        return !service.journal().matching(u"users/{uid}/invitations"_s).isEmpty() &&
               !service.journal().matching(u"users/{uid}/modules"_s).isEmpty();
    }));
    test::processEventsFor(std::chrono::milliseconds(300));
    EXPECT_EQ(window->overlay()->topRoute(), popup()->route()) << "nothing opened over the pop-up";
    EXPECT_FALSE(opened<ReferralWindow>());
    EXPECT_FALSE(opened<InvitationWindow>());

    // The user sets up an address through the pop-up: then the windows open.
    click(popup()->setUpEmailButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SettingsWindow>() != nullptr; }));
    ChangeEmailContentArea *change = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (change = dialog<SettingsWindow>()->changeEmailContent()); }));
    const QString email = u"dana.again@demo.vesparo.test"_s;
    QTest::keyClicks(change->newEmailField(), email);
    click(change->sendCodeButton());
    ASSERT_TRUE(test::waitUntil([&] { return service.store().emailCode(email).has_value(); }));
    QTest::keyClicks(change->codeField(), *service.store().emailCode(email));
    ASSERT_TRUE(test::waitUntil([&] { return change->verifyButton()->isEnabled(); }));
    click(change->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return !popup()->isShown(); }));
    EXPECT_TRUE(test::waitUntil([&] { return opened<ReferralWindow>() && opened<InvitationWindow>(); }));
}

INSTANTIATE_TEST_SUITE_P(Widths, ForceEmailRoadTest, ::testing::Values(1280, 800, 470),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
