// Renders the organizations and groups screens and their windows to PNG files for a look by eye. Runs
// only when VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='TeamsScreenshots.*'
#include "presentation/components/multi_email_input.h"
#include "presentation/home/groups/import_organization_window.h"
#include "presentation/home/organizations/empty_teams_view.h"
#include "presentation/home/organizations/team_name_window.h"

#include "support/screenshots.h"
#include "ui/organizations/teams_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Runs once per width, and each test changes the service's data before it opens a screen.
class TeamsScreenshots : public test::TeamsFixture, public ::testing::WithParamInterface<int> {
protected:
    // Pops one window and waits until no route is left, so it suits a single open window: with two
    // stacked, the wait would run out. With none open it returns at once. A failed assertion here
    // ends this helper, not the test that called it.
    void closeTop()
    {
        if (auto *route = ui->host->topRoute())
            route->pop();
        ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
    }
};

TEST_P(TeamsScreenshots, OrganizationsScreen)
{
    // Pending invitations: the user id is left empty, and only the address names the person.
    for (const char *email : {"ann@firm.test", "bo@firm.test"})
        addMembership(local::TeamKind::Organization, u"org-demo"_s, {}, QString::fromLatin1(email),
                      u"member"_s, u"pending"_s);
    open(TeamKind::organization, GetParam());
    screenshot(u"organizations_list"_s);
    tapCard(u"Whitfield & Ortega LLP"_s);
    // The two added above and two the organization already has make four; waiting for the full
    // count keeps a half-loaded list out of the picture.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && page()->inputs().members.size() == 4; }));
    // Typed as key events, so that the field handles the comma as it does a user's.
    QTest::keyClicks(page()->emailInput()->field(), u"new@firm.test,second@firm.test"_s);
    screenshot(u"organizations_details"_s);
    // editButton() is null where the layout offers the icon instead, so the same step works with
    // either.
    if (layout()->editButton())
        QTest::mouseClick(layout()->editButton(), Qt::LeftButton);
    else
        QTest::mouseClick(layout()->editIcon(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    screenshot(u"organizations_edit_window"_s);
    closeTop();

    // Sam, a member of the firm: the "Leave" button.
    ui.reset();
    open(TeamKind::organization, GetParam(), local::secondAccount());
    tapCard(u"Whitfield & Ortega LLP"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && !page()->inputs().members.isEmpty(); }));
    screenshot(u"organizations_member"_s);
}

TEST_P(TeamsScreenshots, EmptyOrganizationsAndTheCreateWindow)
{
    // Only the demo account's organization memberships go; its group ones stay. They go before the
    // screen opens, so that its first load finds none.
    service.store().data().members.removeIf([](const auto &m) {
        return m.userId == local::demoAccount().userId && m.kind == local::TeamKind::Organization;
    });
    open(TeamKind::organization, GetParam());
    screenshot(u"organizations_empty"_s);
    QTest::mouseClick(layout()->emptyView()->createButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    // Confirmed with nothing typed, so the picture shows how the window answers an empty name.
    QTest::mouseClick(top<TeamNameWindow>()->confirmButton(), Qt::LeftButton);
    screenshot(u"organizations_create_window"_s);
}

TEST_P(TeamsScreenshots, GroupsScreenAndImport)
{
    service.store().cases().shareAllCases(local::demoAccount().userId, u"group-litigation"_s,
                                          local::Access::all(u"read"_s));
    // These two join the organization but not the group, which makes them the two candidates the
    // import window is waited on for below.
    addMembership(local::TeamKind::Organization, u"org-demo"_s, u"user-ann"_s, u"ann@firm.test"_s);
    addMembership(local::TeamKind::Organization, u"org-demo"_s, u"user-bo"_s, u"bo@firm.test"_s);
    open(TeamKind::group, GetParam());
    screenshot(u"groups_list"_s);
    tapCard(u"Litigation Team"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && page()->inputs().members.size() == 3; }));
    screenshot(u"groups_details"_s);
    if (layout()->editButton())
        QTest::mouseClick(layout()->editButton(), Qt::LeftButton);
    else
        QTest::mouseClick(layout()->editIcon(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    screenshot(u"groups_edit_window"_s);
    closeTop();
    QTest::mouseClick(page()->importButton(), Qt::LeftButton);
    // Looked up afresh at each check: the window may not be there yet, and its candidates may come
    // later.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *w = top<ImportOrganizationWindow>();
        return w && idle() && w->candidates().size() == 2;
    }));
    top<ImportOrganizationWindow>()->toggleCandidate(1);
    screenshot(u"groups_import_window"_s);
    closeTop();

    ui.reset();
    open(TeamKind::group, GetParam(), local::secondAccount());
    tapCard(u"Litigation Team"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && !page()->inputs().members.isEmpty(); }));
    screenshot(u"groups_member"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, TeamsScreenshots, ::testing::Values(1280, 800));

} // namespace
} // namespace vesparo
