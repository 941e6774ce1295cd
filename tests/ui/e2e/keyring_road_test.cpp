#include "bloc/auth/auth_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/notice_dialog.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The program over a keyring whose collection is locked and stays so: the Secret Service then reads a
// kept entry as missing and takes a delete as done while keeping it.
class KeyringRoadTest : public test::RoadFixture {
protected:
    AppScope &scope() const { return *window->appScope(); }

    const local::SeedAccount &demo = local::demoAccount();
};

// Signing out while the keyring is locked cannot delete the session: the user is told so, and no start
// signs in from it, until one with the keyring open deletes it.
TEST_F(KeyringRoadTest, SigningOutWithTheKeyringLockedSaysTheSessionStays)
{
    startApp();
    signIn(demo);
    closeHomeWindows();
    store->locked = true;
    scope().authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Signed Out"_s);
    EXPECT_TRUE(dialog<NoticeDialog>()->message().startsWith(u"You are signed out, but"_s));
    QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    EXPECT_TRUE(store->entries.contains(u"AuthInfo"_s));
    EXPECT_EQ(store->unlockPrompts, 0) << "signing out asks nothing of the user";

    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
    EXPECT_EQ(store->unlockPrompts, 0);

    store->locked = false;
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
    EXPECT_TRUE(test::waitUntil([&] { return store->entries.isEmpty(); }));
}

// A start whose one unlock prompt is declined is signed out, and keeps the stored session for the next
// start, which signs the user in once the keyring is open.
TEST_F(KeyringRoadTest, ADeclinedUnlockAtStartKeepsTheSessionForTheNextStart)
{
    startApp();
    signIn(demo);
    const auto stored = store->entries;

    store->locked = true;
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
    EXPECT_TRUE(std::holds_alternative<AuthLoggedOutState>(scope().authBloc()->state()));
    EXPECT_EQ(store->unlockPrompts, 1);
    EXPECT_EQ(store->entries, stored);

    store->locked = false;
    startApp();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    EXPECT_EQ(std::get<AuthLoggedInState>(scope().authBloc()->state()).userId, demo.userId);
}

} // namespace
} // namespace vesparo
