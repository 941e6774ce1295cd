// The groups screen against the demo service: the limit of owned groups, deleting from the edit window,
// sharing all cases with the access window, what a member sees, and leaving.
#include "presentation/components/access_control_item.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/multi_email_input.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/groups/import_organization_window.h"
#include "presentation/home/organizations/team_name_window.h"
#include "presentation/home/organizations/team_switch.h"

#include "ui/organizations/teams_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class GroupsScreenTest : public test::TeamsFixture {
protected:
    // Writes straight to the service's store, so an open screen learns of the groups only by
    // loading them again. Names restart at "Extra 0" with each call; a repeated name still has to
    // give a separate group, since the test below counts on it.
    void addOwnedGroups(int count)
    {
        for (int i = 0; i < count; ++i)
            service.store().teams().upsertTeam(local::demoAccount().userId, local::TeamKind::Group, {},
                                               u"Extra %1"_s.arg(i));
    }
    // Returns null when the group has no grant. The pointer leads into the store's own list, so
    // ask again after a change instead of keeping it.
    const local::AllCasesGrant *grantOf(const QString &groupId)
    {
        for (const auto &g : service.store().data().allCasesGrants) {
            if (g.groupId == groupId)
                return &g;
        }
        return nullptr;
    }
    // Waiting for the three members makes sure the group's data has arrived, not just that its
    // card was tapped. A failed ASSERT leaves this helper, not the calling test.
    void selectLitigation()
    {
        tapCard(u"Litigation Team"_s);
        ASSERT_TRUE(
            test::waitUntil([&] { return idle() && page() && page()->inputs().members.size() == 3; }));
    }
};

TEST_F(GroupsScreenTest, NewGroupIsEnabledUpToFourOwnedGroupsWhateverTheMemberships)
{
    const struct {
        // Groups added by this row, not the total. With Litigation Team the first row gives 1 + 3
        // = 4 owned groups and the button still works; the second gives 1 + 4 = 5 and it is off.
        // The first row lists five groups in all, so the membership is not counted.
        int extraOwned;
        bool enabled;
    } rows[] = {{3, true}, {1, false}};
    int total = 0;
    for (const auto &row : rows) {
        // The first row opens the window after this. The second keeps it and has the bloc load the
        // groups again, because the store was changed behind its back.
        addOwnedGroups(row.extraOwned);
        total += row.extraOwned;
        SCOPED_TRACE(total);
        if (!ui)
            open(TeamKind::group, 1280);
        else
            scope->userSettingsBloc()->add(LoadUserGroupsEvent{});
        // Owned: Litigation Team and the extras; Medical Reviewers is a membership only.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && settings()->groups.size() == 2 + total; }));
        auto *button = layout()->actionsBar()->newButton();
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->isEnabled(), row.enabled);
    }
    // Disabled, it does nothing.
    QTest::mouseClick(layout()->actionsBar()->newButton(), Qt::LeftButton);
    settle(); // asserting that no window opens: a fixed wait
    EXPECT_FALSE(top<TeamNameWindow>());
}

TEST_F(GroupsScreenTest, CreatingAGroupSelectsItAndDeletingAsksNothing)
{
    open(TeamKind::group, 1280);
    QTest::mouseClick(layout()->actionsBar()->newButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    auto *window = top<TeamNameWindow>();
    EXPECT_FALSE(window->cancelButton());
    // Confirming with the field still empty shows the error and keeps the window open, so the name
    // can be typed into the same window.
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(window->errorLabel()->text(), u"Required"_s);
    // The blanks around the name are deliberate: the group must end up as "Appeals".
    QTest::keyClicks(window->nameField(), u" Appeals "_s);
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && layout()->selectedTeam().has_value(); }));
    EXPECT_EQ(layout()->selectedTeam()->name, u"Appeals"_s);
    ASSERT_TRUE(test::waitUntil([&] { return page() && page()->inputs().members.size() == 1; }));
    // Copied while the group is still selected; after the deletion the selection is gone, and the
    // store is asked about this id.
    const QString id = *layout()->selectedId();

    editCard(u"Appeals"_s);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    // Editing opens a new window, so the pointer from the creation must not be used any more.
    window = top<TeamNameWindow>();
    EXPECT_EQ(window->nameField()->text(), u"Appeals"_s);
    ASSERT_TRUE(window->deleteButton());
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return layout()->details() == TeamsLayout::Details::noSelection; }));
    EXPECT_FALSE(top<WarningDialog>());
    EXPECT_FALSE(service.store().teams().hasGroup(id));
    EXPECT_EQ(layout()->noSelectionView()->findChild<QLabel *>(u"PlaceholderTitle"_s)->text(),
              u"Select a Group"_s);
}

TEST_F(GroupsScreenTest, SharingAllCasesSendsOneShareAndAsksForTheAccessStartingFromRead)
{
    open(TeamKind::group, 1280);
    selectLitigation();
    auto *toggle = page()->shareSwitch();
    ASSERT_TRUE(page()->shareRow()->isVisible());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(page()->accessControlButton()->isEnabled());
    EXPECT_EQ(page()->accessControlButton()->toolTip(), u"Access Control"_s);

    // The 300 ms delay keeps the request running long enough for the checks on the frozen switch;
    // a quick reply could end the loading state before they run.
    service.injectFault({.path = u"users/{uid}/cases/permissions"_s, .method = "POST", .delayMs = 300});
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Checked right after the click, with no wait between: the switch shows the new value before
    // the service has answered.
    EXPECT_TRUE(toggle->isChecked());
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loading; }));
    // Frozen while it runs: the switch keeps the new value and takes no taps, the icon is off.
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(page()->accessControlButton()->isEnabled());
    // A tap on the frozen switch. That it sent nothing is proved by the single POST counted below.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());

    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
    // Filters by method, so that other requests to the same path do not count. It is a lambda so
    // that the list is read when called, after the share has gone out.
    const auto posts = [&] {
        QList<local::ReceivedRequest> out;
        for (const auto &r : received(u"users/{uid}/cases/permissions"_s))
            if (r.method == "POST")
                out << r;
        return out;
    };
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(bodyOf(posts().first()).value(u"groups"_s).toArray().first().toObject().value(u"group_id"_s),
              u"group-litigation"_s);
    auto *access = top<AccessControlWindow>();
    // The service has just granted read on everything, and the window starts from that.
    EXPECT_EQ(access->access(), (AccessEntity{AccessType::read, AccessType::read, AccessType::read}));
    EXPECT_TRUE(page()->accessControlButton()->isEnabled());

    // Documents to write, contact to none, then "Update".
    const auto choose = [&](FeatureType feature, int entry) {
        // The menu exists only after its button has been clicked, hence the wait. The entry is the
        // position among the menu's buttons: as the result below shows, 1 is write and 2 is none.
        auto *item = access->item(feature);
        QTest::mouseClick(item->levelButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return item->menu() != nullptr; }));
        QTest::mouseClick(item->menu()->findChildren<QAbstractButton *>().at(entry), Qt::LeftButton);
    };
    choose(FeatureType::document, 1);
    choose(FeatureType::contact, 2);
    QTest::mouseClick(access->updateButton(), Qt::LeftButton);
    // The fields stand in the order document, case, contact: the first became write, the last
    // none, and the untouched middle one is still read.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *g = grantOf(u"group-litigation"_s);
        return g && g->access == local::Access{u"write"_s, u"read"_s, u"none"_s};
    }));
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_FALSE(top<AccessControlWindow>());

    // The icon opens it again; closing it without "Update" sends nothing.
    const qsizetype before = received(u"users/{uid}/cases/permissions/{id}"_s).size();
    QTest::mouseClick(page()->accessControlButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
    EXPECT_EQ(top<AccessControlWindow>()->access(),
              (AccessEntity{AccessType::write, AccessType::read, AccessType::none}));
    // Closes the window from outside, without its "Update" button.
    ui->host->topRoute()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() == nullptr; }));
    settle(); // nothing may be sent: a fixed wait
    EXPECT_EQ(received(u"users/{uid}/cases/permissions/{id}"_s).size(), before);

    // Switching off removes the grant.
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Waits for the store to lose the grant and for the screen to be idle, as the switch and the
    // icon are read straight afterwards.
    ASSERT_TRUE(test::waitUntil([&] { return !grantOf(u"group-litigation"_s) && idle(); }));
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(page()->accessControlButton()->isEnabled());
}

TEST_F(GroupsScreenTest, SelectingAGroupThatSharesAlreadyOpensNoWindow)
{
    // Granted before the screen opens, so the first load already brings the grant and the page
    // never sees it appear.
    service.store().cases().shareAllCases(local::demoAccount().userId, u"group-litigation"_s,
                                          local::Access::all(u"read"_s));
    open(TeamKind::group, 1280);
    selectLitigation();
    settle(); // asserting that no window opens: a fixed wait
    EXPECT_FALSE(top<AccessControlWindow>());
    EXPECT_TRUE(page()->shareSwitch()->isChecked());
    EXPECT_TRUE(page()->accessControlButton()->isEnabled());
    EXPECT_TRUE(page()->importButton()->isVisible());
}

TEST_F(GroupsScreenTest, TheAccessWindowOpensOnlyWhenAGrantAppearsOnTheSameGroup)
{
    open(TeamKind::group, 1280);
    GroupPermissionEntity grant;
    grant.id = u"perm-1"_s;
    const TeamPage::Inputs sharing{
        .isOwner = true, .members = {}, .loading = false, .allCasesPermission = grant};
    // Differs from the inputs above in the permission alone, so whatever changes between the two
    // comes from the grant.
    const TeamPage::Inputs notSharing{
        .isOwner = true, .members = {}, .loading = false, .allCasesPermission = {}};

    // The first build already shares, and nothing is loading: the grant was there all along.
    auto *page = new TeamPage(TeamKind::group, makeTeamScreenContext(*scope), u"group-litigation"_s);
    ui->pageLayout->addWidget(page);
    page->setInputs(sharing);
    settle(); // asserting that no window opens: a fixed wait
    EXPECT_FALSE(top<AccessControlWindow>());

    // Absent, then present: the window asks for the access level.
    page->setInputs(notSharing);
    // The grant has the same id as in the first build, yet now the window opens: what counts is
    // the step from absent to present, not whether the grant was seen before.
    page->setInputs(sharing);
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
}

TEST_F(GroupsScreenTest, AMemberSeesNeitherImportNorSharingAndLeavingKeepsTheGroupShown)
{
    open(TeamKind::group, 1280);
    tapCard(u"Medical Reviewers"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && page()->inputs().members.size() == 2; }));
    EXPECT_FALSE(page()->importButton()->isVisible());
    EXPECT_FALSE(page()->shareRow()->isVisible());
    EXPECT_FALSE(page()->emailInput()->isVisible());
    EXPECT_FALSE(layout()->editButton()->isVisible());
    ASSERT_TRUE(page()->leaveButton()->isVisible());

    // Taken before leaving, so that the wait below can recognise the one extra load of the modules
    // that leaving causes.
    const qsizetype moduleLoads = received(u"users/{uid}/modules"_s).size();
    QTest::mouseClick(page()->leaveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to leave this group?"_s);
    QTest::mouseClick(top<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return received(u"users/{uid}/modules"_s).size() == moduleLoads + 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    // The list drops from two groups to one, while the details go on showing the group that was
    // left.
    EXPECT_EQ(settings()->groups.size(), 1);
    EXPECT_EQ(layout()->details(), TeamsLayout::Details::team);
    EXPECT_EQ(layout()->detailsName()->text(), u"Medical Reviewers"_s);
}

TEST_F(GroupsScreenTest, AnOwnerRemovesAMemberAfterConfirming)
{
    open(TeamKind::group, 1280);
    selectLitigation();
    // A reference to the model's own list, so it is read only before the removal changes it.
    const auto &items = page()->memberModel()->items();
    ASSERT_TRUE(items.at(0).owner);
    // The row is looked up by e-mail because it depends on the order of the list. -1 means not
    // found, and the ASSERT below keeps it from reaching confirmRemove().
    int samRow = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).email == local::secondAccount().email)
            samRow = i;
    ASSERT_GE(samRow, 0);
    page()->confirmRemove(samRow);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    EXPECT_EQ(top<WarningDialog>()->message(),
              u"Are you sure you want to remove this person from this group?"_s);
    QTest::mouseClick(top<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page()->inputs().members.size() == 2; }));
    // Asks the store as well: a shorter list on the page alone would not show that the service
    // dropped the membership.
    EXPECT_FALSE(service.store().teams().membership(local::secondAccount().userId, local::TeamKind::Group,
                                                    u"group-litigation"_s));
}

} // namespace
} // namespace vesparo
