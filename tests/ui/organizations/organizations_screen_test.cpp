// The organizations screen against the demo service: its title bar, the empty view and the spinner,
// inviting, member counts, creating, leaving and the switch between the two layouts.
#include "presentation/components/multi_email_input.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/organizations/empty_teams_view.h"
#include "presentation/home/organizations/team_name_window.h"

#include "ui/organizations/teams_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The helpers change the demo store directly, so they have to run before the screen opens and
// loads its first list. A change made later shows only after another load event.
class OrganizationsScreenTest : public test::TeamsFixture {
protected:
    // Sam owns "Harbor Medical Review" and is a member of "Whitfield & Ortega LLP".
    void makeSamOwnNone()
    {
        // Only the role changes. Both of Sam's memberships stay, so the screen still lists two
        // organizations for him.
        for (auto &m : service.store().data().members) {
            if (m.userId == local::secondAccount().userId && m.kind == local::TeamKind::Organization)
                m.role = u"member"_s;
        }
    }
    void dropDanasOrganizations()
    {
        // Dana's group rows stay, and so do the organizations with their other members. A request
        // for "org-demo" can therefore still be made afterwards.
        service.store().data().members.removeIf([](const auto &m) {
            return m.userId == local::demoAccount().userId && m.kind == local::TeamKind::Organization;
        });
    }
    // Counts every request recorded on this path, whatever its method, so a POST that creates or
    // renames an organization counts too. The tests compare two counts taken around a step and do
    // not rely on the absolute number.
    qsizetype organizationLoads() const { return received(u"users/{uid}/organizations"_s).size(); }
};

TEST_F(OrganizationsScreenTest, AnOwnerOfOneGetsNoNewOrganizationButItsPlaceStays)
{
    open(TeamKind::organization, 1280);
    auto *bar = layout()->actionsBar();
    EXPECT_EQ(layout()->content(), TeamsLayout::Content::main);
    EXPECT_EQ(bar->titleLabel()->text(), u"Organizations"_s);
    // Dana's second organization, Harbor, is not counted, because her membership there is not
    // active yet.
    EXPECT_EQ(bar->badge()->text(), u"1"_s);
    EXPECT_FALSE(bar->newButton()->isVisible());
    // The button is hidden, but the bar must not become lower than the button would be, or the
    // content below would move whenever the button comes and goes.
    EXPECT_GE(bar->height(), TeamActionsBar::kButtonHeight);
}

TEST_F(OrganizationsScreenTest, AMemberWhoOwnsNoneGetsNewOrganizationExceptWhileLoading)
{
    // Has to come before open(), which loads the roles that decide whether the button is offered.
    makeSamOwnNone();
    open(TeamKind::organization, 1280, local::secondAccount());
    auto *bar = layout()->actionsBar();
    EXPECT_EQ(bar->badge()->text(), u"2"_s);
    EXPECT_TRUE(bar->newButton()->isVisible());
    EXPECT_TRUE(bar->newButton()->isEnabled());
    EXPECT_EQ(bar->newButton()->text(), u"New Organization"_s);

    // The delay alone is no failure: it holds the answer for 400 ms so that the loading state
    // lasts long enough to be seen. It is set before the tap because the tap sends the request.
    service.injectFault({.path = u"users/{uid}/organizations/{id}/members"_s, .delayMs = 400});
    tapCard(u"Harbor Medical Review"_s);
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loading; }));
    EXPECT_FALSE(bar->newButton()->isVisible());
    // Loading with a selection: the list stays in place.
    EXPECT_FALSE(layout()->isListLoading());
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_TRUE(bar->newButton()->isVisible());

    // Loading without a selection: a spinner stands in for the list.
    ui->window->resize(800, 800);
    // The resize drops the selection and reloads the organizations. Waiting for idle lets that
    // load end, so the loading seen below belongs to the delayed request alone.
    ASSERT_TRUE(test::waitUntil([&] { return layout()->isNarrow() && idle(); }));
    service.injectFault({.path = u"users/{uid}/organizations/{id}/members"_s, .delayMs = 400});
    // The event is sent directly because tapping a card would select it, and this part needs
    // loading without a selection.
    scope->userSettingsBloc()->add(LoadOrganizationMembersEvent{u"org-demo"_s});
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loading; }));
    EXPECT_TRUE(layout()->isListLoading());
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_FALSE(layout()->isListLoading());
}

TEST_F(OrganizationsScreenTest, SpinnerWhileTheFirstListLoadsThenTheEmptyViewEvenWhileLoading)
{
    dropDanasOrganizations();
    // Only the GET is held back, which is the request that fetches the list.
    service.injectFault({.path = u"users/{uid}/organizations"_s, .method = "GET", .delayMs = 300});
    signInAs(local::demoAccount());
    startSignedIn();
    // The window and the screen are put together step by step here so that the test can look at
    // the screen while the first list is still on its way.
    ui = std::make_unique<test::UiTestWindow>(QSize(1280, 800));
    ui->pageLayout->addWidget(new OrganizationsManagement(makeTeamScreenContext(*scope)));
    // Two flags are involved: loadingOrganizationScreen is set while the list of organizations
    // loads, and loading while an operation such as fetching members runs. Only the first brings
    // up the spinner in place of the whole content.
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loadingOrganizationScreen; }));
    EXPECT_EQ(layout()->content(), TeamsLayout::Content::spinner);
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(layout()->content(), TeamsLayout::Content::empty);
    EXPECT_EQ(layout()->emptyView()->createButton()->text(), u"Create Your First Organization"_s);
    EXPECT_TRUE(layout()->emptyView()->findChildren<QLabel *>().size() >= 3);

    // An operation loading: the empty view stays.
    service.injectFault({.path = u"users/{uid}/organizations/{id}/members"_s, .delayMs = 300});
    // Dana is no longer in this organization. The request serves only to raise the loading flag,
    // so its result is not looked at.
    scope->userSettingsBloc()->add(LoadOrganizationMembersEvent{u"org-demo"_s});
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loading; }));
    EXPECT_EQ(layout()->content(), TeamsLayout::Content::empty);
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));

    // A later reload of a list that has organizations keeps showing it.
    addMembership(local::TeamKind::Organization, u"org-harbor"_s, local::demoAccount().userId,
                  local::demoAccount().email);
    // The store was changed behind the screen's back, so a load event is needed before the new
    // membership shows.
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && settings()->organizations.size() == 1; }));
    service.injectFault({.path = u"users/{uid}/organizations"_s, .method = "GET", .delayMs = 300});
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return settings()->loadingOrganizationScreen; }));
    // The same delayed GET gave the spinner at the start. The difference is that one organization
    // is already listed, and a known list is not replaced by a spinner.
    EXPECT_EQ(layout()->content(), TeamsLayout::Content::main);
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
}

TEST_F(OrganizationsScreenTest, InviteCountsValidAddressesAndRefusesAMembersAddressInAnyCapitals)
{
    open(TeamKind::organization, 1280);
    tapCard(u"Whitfield & Ortega LLP"_s);
    // page() is tested before it is used because there may be no page until a team's details are
    // open. The two members are Dana and Sam.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && page()->inputs().members.size() == 2; }));
    EXPECT_EQ(layout()->detailsCount()->text(), u"2 members"_s);
    auto *input = page()->emailInput();
    auto *invite = page()->inviteButton();
    EXPECT_FALSE(invite->isEnabled());
    // Dana owns this organization, and an owner is not offered to leave it.
    EXPECT_FALSE(page()->leaveButton()->isVisible());

    // One typed address, no comma: "Invite", enabled.
    QTest::keyClicks(input->field(), u"ann@firm.test"_s);
    EXPECT_TRUE(invite->isEnabled());
    EXPECT_EQ(invite->text(), u"Invite"_s);
    // Two: the count.
    QTest::keyClicks(input->field(), u",Bob@Firm.test"_s);
    // The comma ends the first address while the second is still being typed, and the count
    // includes both: one finished and one in the field make "Invite (2)".
    EXPECT_EQ(invite->text(), u"Invite (2)"_s);
    EXPECT_TRUE(invite->isEnabled());
    QTest::mouseClick(invite, Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return received(u"users/{uid}/organizations/{id}/invite"_s).size() == 1; }));
    EXPECT_EQ(
        bodyOf(received(u"users/{uid}/organizations/{id}/invite"_s).first()).value(u"emails"_s).toArray(),
        (QJsonArray{u"ann@firm.test"_s, u"bob@firm.test"_s}));
    // The addresses go once the service has taken them.
    ASSERT_TRUE(test::waitUntil([&] { return input->emails().isEmpty(); }));
    EXPECT_EQ(invite->text(), u"Invite"_s);
    EXPECT_FALSE(invite->isEnabled());
    // The invitations show as pending members once the members reload.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page()->inputs().members.size() == 4; }));
    // The invited come after the two existing members, so index 2 is the first of them.
    EXPECT_TRUE(page()->memberModel()->items().at(2).pending);

    // A current member's address in other capitals.
    QTest::keyClicks(input->field(), u"SAM@demo.vesparo.TEST"_s);
    EXPECT_FALSE(invite->isEnabled());
    input->field()->clear();
    // The whole address is compared: one that differs from a member's by a single character is
    // accepted.
    QTest::keyClicks(input->field(), u"sam2@demo.vesparo.test"_s);
    EXPECT_TRUE(invite->isEnabled());
}

TEST_F(OrganizationsScreenTest, MemberCountsAreSingularForOneAndPluralForNone)
{
    dropDanasOrganizations();
    // An empty id makes upsertTeam() create a team instead of changing one. The user given becomes
    // its owner and its only member, which the checks at the end rely on.
    const QString id = service.store().teams().upsertTeam(local::demoAccount().userId,
                                                          local::TeamKind::Organization, {}, u"Solo"_s);
    open(TeamKind::organization, 1280);
    // Holding the members back leaves time to read the header while the count is still zero.
    service.injectFault({.path = u"users/{uid}/organizations/{id}/members"_s, .delayMs = 300});
    tapCard(u"Solo"_s);
    // Waits for the details and not for idle, because by the time the screen is idle the zero
    // would already have turned into one.
    ASSERT_TRUE(test::waitUntil([&] { return layout()->details() == TeamsLayout::Details::team; }));
    EXPECT_EQ(layout()->detailsCount()->text(), u"0 members"_s);
    EXPECT_EQ(page()->membersHeader()->text(), u"Members (0)"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(layout()->detailsCount()->text(), u"1 member"_s);
    EXPECT_EQ(page()->membersHeader()->text(), u"Members (1)"_s);
    EXPECT_TRUE(page()->memberModel()->items().first().owner);
    Q_UNUSED(id);
}

TEST_F(OrganizationsScreenTest, CreatingSelectsTheNewOrganizationAndLoadsItsMembers)
{
    // With no organizations left, the screen shows the empty view, whose button starts the
    // creation below.
    dropDanasOrganizations();
    open(TeamKind::organization, 1280);
    ASSERT_EQ(layout()->content(), TeamsLayout::Content::empty);
    QTest::mouseClick(layout()->emptyView()->createButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    auto *window = top<TeamNameWindow>();
    EXPECT_EQ(window->nameField()->placeholderText(), u"Enter organization name"_s);
    ASSERT_TRUE(window->cancelButton());
    // Blank: the message, nothing sent.
    QTest::keyClicks(window->nameField(), u"   "_s);
    // Three spaces count as no name, since the name is trimmed before it is checked.
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(window->errorLabel()->text(), u"Please enter an organization name"_s);
    EXPECT_TRUE(window->errorLabel()->isVisible());
    window->nameField()->setText(u"  Lee Partners  "_s);
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() == nullptr; }));
    // Two things have to settle after the window closes: the new organization becomes the selected
    // one, and the load of its members ends.
    ASSERT_TRUE(test::waitUntil([&] { return layout()->selectedTeam().has_value() && idle(); }));
    QJsonObject created;
    // The path also records the GETs that fetch the list, so the POST has to be picked out.
    for (const auto &r : received(u"users/{uid}/organizations"_s))
        if (r.method == "POST")
            created = bodyOf(r);
    // A null id marks a new organization, and the spaces around the name are gone.
    EXPECT_EQ(created, (QJsonObject{{u"id"_s, QJsonValue::Null}, {u"name"_s, u"Lee Partners"_s}}));
    EXPECT_EQ(layout()->selectedTeam()->name, u"Lee Partners"_s);
    // Creating must load the new organization's members once. A second request here would mean
    // that selecting it loaded them again.
    EXPECT_EQ(received(u"users/{uid}/organizations/{id}/members"_s).size(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return page() && page()->inputs().members.size() == 1; }));
    EXPECT_EQ(layout()->details(), TeamsLayout::Details::team);
    EXPECT_EQ(layout()->detailsName()->text(), u"Lee Partners"_s);
    // Owning one now, the title bar offers no other.
    EXPECT_FALSE(layout()->actionsBar()->newButton()->isVisible());

    // Renaming: the edit window, filled; the new name shows.
    QTest::mouseClick(layout()->editButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    // The earlier window has closed, so the pointer must be fetched again before it is used.
    window = top<TeamNameWindow>();
    EXPECT_EQ(window->nameField()->text(), u"Lee Partners"_s);
    // These are null pointers and not hidden buttons: the edit window opened from the details has
    // neither, while the window for creating did have a Cancel button.
    EXPECT_FALSE(window->cancelButton());
    EXPECT_FALSE(window->deleteButton());
    window->nameField()->setText(u" Lee & Co "_s);
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return layout()->detailsName()->text() == u"Lee & Co"_s; }));
}

TEST_F(OrganizationsScreenTest, LeavingAsksFirstThenShowsSelectAnOrganization)
{
    makeSamOwnNone();
    open(TeamKind::organization, 1280, local::secondAccount());
    tapCard(u"Whitfield & Ortega LLP"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && !page()->inputs().members.isEmpty(); }));
    // A plain member gets the opposite of what an owner sees: no address field and no edit button,
    // but a button to leave.
    EXPECT_FALSE(page()->emailInput()->isVisible());
    EXPECT_FALSE(layout()->editButton()->isVisible());
    auto *leave = page()->leaveButton();
    ASSERT_TRUE(leave->isVisible());

    QTest::mouseClick(leave, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to leave this organization?"_s);
    QTest::mouseClick(top<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() == nullptr; }));
    // There is no event to wait for when the point is that nothing happens, so a request sent by
    // mistake is given a fixed time to show up.
    settle(); // nothing may be sent: a fixed wait
    EXPECT_TRUE(received(u"users/{uid}/organizations/{id}/permissions/{id}"_s).isEmpty());

    QTest::mouseClick(leave, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    // Same button, same question; only Yes sends the request.
    QTest::mouseClick(top<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return layout()->details() == TeamsLayout::Details::noSelection; }));
    EXPECT_EQ(layout()->noSelectionView()->findChild<QLabel *>(u"PlaceholderTitle"_s)->text(),
              u"Select an Organization"_s);
    // Looks in the store as well, because the screen alone would show only that the selection was
    // dropped, not that the membership is gone.
    EXPECT_FALSE(service.store().teams().membership(local::secondAccount().userId,
                                                    local::TeamKind::Organization, u"org-demo"_s));
}

TEST_F(OrganizationsScreenTest, CrossingTheNarrowWidthDropsTheSelectionAndLoadsAgain)
{
    open(TeamKind::organization, 1280);
    tapCard(u"Whitfield & Ortega LLP"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && layout()->selectedId().has_value(); }));
    // Taken once the screen is idle, so that a late answer from opening or tapping cannot disturb
    // the count.
    const qsizetype loads = organizationLoads();
    ui->window->resize(800, 800);
    ASSERT_TRUE(test::waitUntil([&] { return layout()->isNarrow(); }));
    // Checked without a further wait: the selection has to go together with the change of layout,
    // not once the reload ends.
    EXPECT_FALSE(layout()->selectedId());
    ASSERT_TRUE(test::waitUntil([&] { return organizationLoads() == loads + 1 && idle(); }));
    EXPECT_TRUE(layout()->actionsBar()->isVisible());
    // The label shortens with the width, from "New Organization" to "New".
    EXPECT_EQ(layout()->actionsBar()->newButton()->text(), u"New"_s);

    // Narrow: the details take the list's place, without the title bar; back returns to the list.
    tapCard(u"Whitfield & Ortega LLP"_s);
    ASSERT_TRUE(test::waitUntil([&] { return layout()->details() == TeamsLayout::Details::team && idle(); }));
    EXPECT_FALSE(layout()->actionsBar()->isVisible());
    EXPECT_FALSE(layout()->cardList()->isVisible());
    // Renaming from the narrow header: the new name shows.
    QTest::mouseClick(layout()->editIcon(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    top<TeamNameWindow>()->nameField()->setText(u"Whitfield LLP"_s);
    QTest::mouseClick(top<TeamNameWindow>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return idle() && layout()->detailsName()->text() == u"Whitfield LLP"_s; }));
    // The rename must leave the selection in place even though the list changes under it.
    EXPECT_EQ(layout()->selectedId(), u"org-demo"_s);
    QTest::mouseClick(layout()->backButton(), Qt::LeftButton);
    // In the narrow layout nothing selected means no details at all, so the list has the whole
    // place. The wide layout shows a placeholder instead, as checked after the next resize.
    EXPECT_EQ(layout()->details(), TeamsLayout::Details::none);
    EXPECT_TRUE(layout()->cardList()->isVisible());

    // A fresh count is needed because the rename above sent requests on the same path.
    const qsizetype narrowLoads = organizationLoads();
    ui->window->resize(1280, 800);
    ASSERT_TRUE(test::waitUntil([&] { return !layout()->isNarrow(); }));
    EXPECT_EQ(layout()->details(), TeamsLayout::Details::noSelection);
    // Widening reloads just as narrowing did, with one request and not more.
    ASSERT_TRUE(test::waitUntil([&] { return organizationLoads() == narrowLoads + 1 && idle(); }));
}

} // namespace
} // namespace vesparo
