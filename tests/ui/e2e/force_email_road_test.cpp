// The forced e-mail set-up end to end: a user whose account has no e-mail address signs in through the
// real start-up against the local service; the keyboard cannot get past the pop-up to the pages beneath.
#include "presentation/bind_email/force_email_setup_popup.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "store/service_store.h"

#include "support/screenshots.h"
#include "ui/road_fixture.h"

#include <QApplication>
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

INSTANTIATE_TEST_SUITE_P(Widths, ForceEmailRoadTest, ::testing::Values(1280, 800, 470),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
