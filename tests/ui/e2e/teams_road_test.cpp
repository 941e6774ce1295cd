// Organizations and groups end to end: the real start-up and window against the local service
// in-process, driven through the widgets. The first user makes an organization and a group, invites the
// second to both and shares all of the first user's cases with the group at a chosen access; the
// second user signs in, accepts both invitations from the bell and finds the first user's cases in the
// case list at that access.
#include "accounts/account_store.h"
#include "bloc/auth/auth_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "cases/case_store.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/access_control_item.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/multi_email_input.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/organizations/empty_teams_view.h"
#include "presentation/home/organizations/team_actions_bar.h"
#include "presentation/home/organizations/team_card_delegate.h"
#include "presentation/home/organizations/team_name_window.h"
#include "presentation/home/organizations/team_page.h"
#include "presentation/home/organizations/team_switch.h"
#include "presentation/home/organizations/teams_layout.h"
#include "presentation/home/organizations/teams_management.h"
#include "presentation/notification/invitation_window.h"
#include "presentation/notification/notification_button.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"
#include "teams/team_store.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class TeamsRoadTest : public test::RoadFixture {
protected:
    void seed() override
    {
        // The first user starts without organizations and without pending invitations.
        const QString dana = local::demoAccount().userId;
        auto &data = service.store().data();
        data.members.removeIf([&](const auto &m) {
            return m.userId == dana && (m.kind == local::TeamKind::Organization || m.status == u"pending");
        });
        data.caseGrants.removeIf([&](const auto &g) { return g.userId == dana && !g.active; });
    }

    template <typename T> T *dialog() const
    {
        auto *route = window->overlay()->topRoute();
        return route && !route->isFinished() ? qobject_cast<T *>(route->content()) : nullptr;
    }
    AppScope &scope() const { return *window->appScope(); }
    TeamsLayout *teams() const
    {
        auto *screen =
            window->routerView() ? qobject_cast<TeamsManagement *>(window->routerView()->page()) : nullptr;
        return screen ? screen->layoutView() : nullptr;
    }
    bool settingsIdle() const
    {
        const auto *s = std::get_if<UserSettingsUpdatedState>(&scope().userSettingsBloc()->state());
        return s && !s->loading && scope().userSettingsBloc()->isIdle();
    }

    void startAndSignIn(const local::SeedAccount &account)
    {
        if (!window)
            startApp();
        signIn(account);
    }

    // Names a new team in the window that `button` opens.
    void createTeam(QAbstractButton *button, const QString &name)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<TeamNameWindow>() != nullptr; }));
        QTest::keyClicks(dialog<TeamNameWindow>()->nameField(), name);
        QTest::mouseClick(dialog<TeamNameWindow>()->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] {
            return teams()->selectedTeam() && teams()->selectedTeam()->name == name && teams()->page() &&
                   teams()->page()->inputs().members.size() == 1 && settingsIdle();
        }));
    }

    void inviteSam()
    {
        auto *page = teams()->page();
        QTest::keyClicks(page->emailInput()->field(), local::secondAccount().email);
        ASSERT_TRUE(page->inviteButton()->isEnabled());
        QTest::mouseClick(page->inviteButton(), Qt::LeftButton);
        ASSERT_TRUE(
            test::waitUntil([&] { return settingsIdle() && teams()->page()->inputs().members.size() == 2; }));
        const auto &members = teams()->page()->inputs().members;
        EXPECT_EQ(members.at(1).email, local::secondAccount().email);
        EXPECT_EQ(members.at(1).status, MemberStatus::pending);
    }

    // Taps the sharing group while its standing grant is still on its way, and waits for the grant. With
    // `leaveAndReturn`, the screen is left and opened again first: the second visit queues its own loads
    // behind the first visit's grants, whose answer the list no longer waits for.
    void tapSharingGroupBeforeItsGrant(bool leaveAndReturn)
    {
        service.store().cases().shareAllCases(local::demoAccount().userId, u"group-litigation"_s,
                                              local::Access::all(u"read"_s));
        startAndSignIn(local::demoAccount());
        // The grants are held at the service until the group has been tapped.
        service.injectFault({.path = u"users/{uid}/cases/permissions"_s, .method = "GET", .hold = true});
        window->router()->go(u"/home/groups"_s);
        const auto listShown = [&] {
            return teams() && teams()->kind() == TeamKind::group &&
                   teams()->content() == TeamsLayout::Content::main && !teams()->isListLoading();
        };
        ASSERT_TRUE(test::waitUntil(listShown));
        if (leaveAndReturn) {
            window->router()->go(u"/home/cases"_s);
            ASSERT_TRUE(test::waitUntil([&] { return !teams(); }));
            window->router()->go(u"/home/groups"_s);
            ASSERT_TRUE(test::waitUntil(listShown));
        }
        auto *list = teams()->cardList();
        const auto &groups = teams()->cardModel()->teams();
        const auto row = std::find_if(groups.cbegin(), groups.cend(),
                                      [](const auto &g) { return g.id == u"group-litigation"_s; }) -
                         groups.cbegin();
        ASSERT_LT(row, groups.size());
        const QRect card = list->visualRect(teams()->cardModel()->index(int(row)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.center() - QPoint(40, 0));
        ASSERT_TRUE(teams()->page());
        // Tapped while the grants were still on their way.
        ASSERT_FALSE(teams()->page()->inputs().allCasesPermission);
        ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 1; }));
        service.releaseHeld();

        ASSERT_TRUE(test::waitUntil(
            [&] { return teams()->page()->inputs().allCasesPermission.has_value() && settingsIdle(); }));
        test::processEventsFor(std::chrono::milliseconds(300));
    }
};

TEST_F(TeamsRoadTest, AGroupSharesAllCasesWithAnInviteeWhoAcceptsFromTheBell)
{
    startAndSignIn(local::demoAccount());

    // An organization, from the empty view, with Sam invited.
    window->router()->go(u"/home/organizations"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return teams() && teams()->content() == TeamsLayout::Content::empty; }));
    createTeam(teams()->emptyView()->createButton(), u"Review Partners"_s);
    inviteSam();

    // A group, with Sam invited and all cases shared at an access of Dana's choice.
    window->router()->go(u"/home/groups"_s);
    ASSERT_TRUE(test::waitUntil([&] {
        return teams() && teams()->kind() == TeamKind::group &&
               teams()->content() == TeamsLayout::Content::main && settingsIdle();
    }));
    createTeam(teams()->actionsBar()->newButton(), u"Case Team"_s);
    const QString groupId = *teams()->selectedId();
    inviteSam();
    QTest::mouseClick(teams()->page()->shareSwitch(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<AccessControlWindow>() != nullptr; }));
    auto *access = dialog<AccessControlWindow>();
    EXPECT_EQ(access->access(), (AccessEntity{AccessType::read, AccessType::read, AccessType::read}));
    const auto choose = [&](FeatureType feature, int entry) {
        auto *item = access->item(feature);
        QTest::mouseClick(item->levelButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return item->menu() != nullptr; }));
        QTest::mouseClick(item->menu()->findChildren<QAbstractButton *>().at(entry), Qt::LeftButton);
    };
    choose(FeatureType::document, 1); // Write
    choose(FeatureType::contact, 2);  // None
    QTest::mouseClick(access->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto &g : service.store().data().allCasesGrants)
            if (g.groupId == groupId)
                return g.access == local::Access{u"write"_s, u"read"_s, u"none"_s};
        return false;
    }));

    // Sam signs in: the pending invitations open their window; Sam closes it and answers from the bell.
    scope().authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    startAndSignIn(local::secondAccount());
    auto *home = qobject_cast<HomeBase *>(window->routerView()->homeShell());
    ASSERT_TRUE(home);
    ASSERT_TRUE(test::waitUntil([&] { return home->invitationWindow() != nullptr; }));
    home->invitationWindow()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return home->notificationButton()->badgeText() == u"2"_s; }));
    auto *bell = home->notificationButton()->menuButton();
    bell->showMenu();
    QAbstractButton *invitations = nullptr;
    for (auto *item : bell->menu()->findChildren<QAbstractButton *>()) {
        for (auto *label : item->findChildren<QLabel *>())
            if (label->text() == u"Invitations"_s)
                invitations = item;
    }
    ASSERT_TRUE(invitations);
    invitations->click();
    const auto invitationWindow = [&]() -> InvitationWindow * {
        auto *route = home->invitationWindow();
        return route && !route->isFinished() ? qobject_cast<InvitationWindow *>(route->content()) : nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] {
        auto *w = invitationWindow();
        return w && !w->isShowingSpinner() && w->title()->text() == u"Invitations (2)"_s;
    }));
    for (int left = 2; left > 0; --left) {
        auto *w = invitationWindow();
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, w->acceptButtonRect(0).center());
        ASSERT_TRUE(test::waitUntil([&] {
            return !w->isShowingSpinner() && w->title()->text() == u"Invitations (%1)"_s.arg(left - 1);
        }));
    }
    EXPECT_TRUE(
        service.store().teams().membership(local::secondAccount().userId, local::TeamKind::Group, groupId));
    home->invitationWindow()->pop();

    // Dana's case that Sam held no other way now shows, at the group's access.
    window->router()->go(u"/home/cases"_s);
    const auto kim = [&]() -> std::optional<CaseListElementEntity> {
        auto *screen = page<CasesScreen>();
        if (!screen || !screen->desktop())
            return std::nullopt;
        for (const auto &c : screen->desktop()->list()->caseModel()->cases())
            if (c.id == u"case-kim"_s)
                return c;
        return std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return kim().has_value(); }));
    EXPECT_EQ(kim()->permission.type, PermissionType::group);
    EXPECT_EQ(kim()->permission.access,
              (AccessEntity{AccessType::write, AccessType::read, AccessType::none}));
}

// A refused session takes the group page and the settings window away while addresses and a name are
// typed: the same user, signed in again, finds them there; another user who signs in after that never does.
TEST_F(TeamsRoadTest, TextTypedWhenTheSessionIsRefusedComesBackForTheSameUserOnly)
{
    startAndSignIn(local::demoAccount());
    window->router()->go(u"/home/groups"_s);
    ASSERT_TRUE(test::waitUntil([&] { return teams() && teams()->content() == TeamsLayout::Content::main; }));
    const auto openLitigation = [&] {
        auto *list = teams()->cardList();
        const auto &groups = teams()->cardModel()->teams();
        const auto row = std::find_if(groups.cbegin(), groups.cend(),
                                      [](const auto &g) { return g.id == u"group-litigation"_s; }) -
                         groups.cbegin();
        ASSERT_LT(row, groups.size());
        const QRect card = list->visualRect(teams()->cardModel()->index(int(row)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.center() - QPoint(40, 0));
        ASSERT_TRUE(test::waitUntil([&] { return teams()->page() && settingsIdle(); }));
    };
    openLitigation();
    auto *input = teams()->page()->emailInput();
    QTest::keyClicks(input->field(), u"ann@firm.test,bo@fi"_s);
    auto *settings = showSettingsWindow(scope(), *window->router(), teams());
    ASSERT_TRUE(settings);
    ASSERT_TRUE(test::waitUntil([&] { return settings->mainContent() && settingsIdle(); }));
    settings->mainContent()->nameField()->clear();
    QTest::keyClicks(settings->mainContent()->nameField(), u"Dana Q."_s);

    refuseTheSession();
    scope().userSettingsBloc()->add(LoadUserGroupsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && dialog<NoticeDialog>(); }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Session Expired"_s);
    QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
    service.faults().clear();

    signIn(local::demoAccount());
    window->router()->go(u"/home/groups"_s);
    ASSERT_TRUE(test::waitUntil([&] { return teams() && teams()->content() == TeamsLayout::Content::main; }));
    openLitigation();
    input = teams()->page()->emailInput();
    EXPECT_EQ(input->emails(), QStringList{u"ann@firm.test"_s});
    EXPECT_EQ(input->field()->text(), u"bo@fi"_s);
    settings = showSettingsWindow(scope(), *window->router(), teams());
    ASSERT_TRUE(test::waitUntil([&] { return settings->mainContent() && settingsIdle(); }));
    EXPECT_EQ(settings->mainContent()->nameField()->text(), u"Dana Q."_s);
    EXPECT_TRUE(settings->mainContent()->saveButton()->isEnabled());
    if (auto *route = OverlayRoute::of(settings))
        route->pop();

    // Refused again, and another user signs in: nothing of the first user's shows.
    refuseTheSession();
    scope().userSettingsBloc()->add(LoadUserGroupsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && dialog<NoticeDialog>(); }));
    QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
    service.faults().clear();
    // Sam, a member of the same group, with the groups screen open to him.
    service.store().accounts().user(local::secondAccount().userId).modules[u"groups"_s] = true;
    signIn(local::secondAccount());
    window->router()->go(u"/home/groups"_s);
    ASSERT_TRUE(test::waitUntil([&] { return teams() && teams()->content() == TeamsLayout::Content::main; }));
    openLitigation();
    EXPECT_TRUE(teams()->page()->emailInput()->emails().isEmpty()) << "never another user's";
    EXPECT_TRUE(teams()->page()->emailInput()->field()->text().isEmpty());
}

// The first visit of the groups screen after sign-in: the list answers before the grants do, and a group
// tapped in that moment is built from no grant at all. The answer then brings the group's standing grant,
// which is no reason to ask for an access level.
TEST_F(TeamsRoadTest, AGroupTappedBeforeItsStandingGrantArrivesOpensNoAccessWindow)
{
    ASSERT_NO_FATAL_FAILURE(tapSharingGroupBeforeItsGrant(false));
    EXPECT_EQ(dialog<AccessControlWindow>(), nullptr);
    EXPECT_TRUE(teams()->page()->shownShareValue());
    EXPECT_TRUE(teams()->page()->accessControlButton()->isEnabled());

    // Switching sharing off and on again still asks for the new grant's access level.
    QTest::mouseClick(teams()->page()->shareSwitch(), Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return !teams()->page()->inputs().allCasesPermission && settingsIdle(); }));
    QTest::mouseClick(teams()->page()->shareSwitch(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return dialog<AccessControlWindow>() != nullptr; }));
}

// Opened again while the first visit's grants are still on their way: the second visit's own loads wait
// behind them, and the answer's standing grant is still no reason to ask for an access level.
TEST_F(TeamsRoadTest, AGroupTappedOnASecondVisitBeforeTheFirstVisitsGrantsArriveOpensNoAccessWindow)
{
    ASSERT_NO_FATAL_FAILURE(tapSharingGroupBeforeItsGrant(true));
    EXPECT_EQ(dialog<AccessControlWindow>(), nullptr);
    EXPECT_TRUE(teams()->page()->shownShareValue());
}

} // namespace
} // namespace vesparo
