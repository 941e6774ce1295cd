// What the organization and group screens do when the service refuses a change the user asked for (a
// status or a dropped connection): the "Error" dialog says why, and what the user typed or picked for it
// stays, to be sent again; sent again and taken, it goes as after any success.
#include "presentation/components/multi_email_input.h"
#include "presentation/home/groups/import_organization_window.h"
#include "presentation/home/organizations/empty_teams_view.h"
#include "presentation/home/organizations/team_name_window.h"

#include "ui/organizations/teams_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// One way the service fails a write.
struct Failure {
    // Becomes the end of the test's name, so it may hold only letters and digits, as GoogleTest
    // requires.
    const char *name;
    int status; // 0: the connection drops
    // The exact message expected in the error dialog.
    QString text;
};

const Failure kFailures[] = {
    {"Status500", 500, u"500 Internal Server Error"_s},
    {"Dropped", 0, u"Connection to server failed due to internet connection"_s},
};

// The writes of the screens whose input a failure could lose.
enum class Write {
    organizationInvite,
    groupInvite,
    // Ends in the same request as groupInvite but starts from the import window, which has its own
    // ticks to keep.
    groupImport,
    groupCreate,
    groupRename,
    organizationRename,
    organizationCreate
};

// One row of the table below. The kind decides which screen is opened, and the path decides which
// request is made to fail.
struct WriteCase {
    const char *name;
    Write write;
    TeamKind kind;
    QString team; // the team opened or renamed; empty for a new one
    // Creating and renaming share a path, so the path alone does not tell them apart; the write
    // does.
    QString path; // the request that fails
};

// Seven writes, each run with both failures, make fourteen tests.
const WriteCase kWrites[] = {
    {"OrganizationInvite", Write::organizationInvite, TeamKind::organization, u"Whitfield & Ortega LLP"_s,
     u"users/{uid}/organizations/{id}/invite"_s},
    {"GroupInvite", Write::groupInvite, TeamKind::group, u"Litigation Team"_s,
     u"users/{uid}/groups/{id}/invite"_s},
    {"GroupImport", Write::groupImport, TeamKind::group, u"Litigation Team"_s,
     u"users/{uid}/groups/{id}/invite"_s},
    {"GroupCreate", Write::groupCreate, TeamKind::group, {}, u"users/{uid}/groups"_s},
    {"GroupRename", Write::groupRename, TeamKind::group, u"Litigation Team"_s, u"users/{uid}/groups"_s},
    {"OrganizationRename", Write::organizationRename, TeamKind::organization, u"Whitfield & Ortega LLP"_s,
     u"users/{uid}/organizations"_s},
    {"OrganizationCreate",
     Write::organizationCreate,
     TeamKind::organization,
     {},
     u"users/{uid}/organizations"_s},
};

// Each test runs its write twice: the first try meets the injected failure, the second is left to
// succeed. The helpers therefore have to work in the order failNext(), act, expectTheErrorSaid(),
// act again.
class TeamWriteFailuresTest : public test::TeamsFixture,
                              public ::testing::WithParamInterface<std::tuple<Failure, WriteCase>> {
protected:
    const Failure &failure() const { return std::get<0>(GetParam()); }
    const WriteCase &write() const { return std::get<1>(GetParam()); }

    // The next POST of the case's path fails the parameter's way.
    void failNext()
    {
        // Limiting the fault to POST matters for paths that are also read, such as
        // users/{uid}/groups: otherwise a reload could use it up before the write. A status of 0
        // turns into a dropped connection, so "Dropped" gives drop = true and "Status500" gives
        // drop = false.
        service.injectFault({.path = write().path,
                             .method = "POST",
                             .status = failure().status,
                             .drop = failure().status == 0});
    }
    // The one error said, once the holder is done.
    void expectTheErrorSaid()
    {
        // Waiting for idle as well as for a message gives a second message time to appear, so the
        // comparison with a list of one really proves there was just one.
        ASSERT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty() && idle(); }));
        EXPECT_EQ(presenter->shown, QStringList{failure().text});
        // Emptied so that the check at the end of the test sees only what the second try brings
        // up.
        presenter->shown.clear();
    }
    // Counts rows of any status, so pending invitations are included.
    qsizetype membersOf(const QString &teamId)
    {
        return std::count_if(service.store().data().members.cbegin(), service.store().data().members.cend(),
                             [&](const auto &m) { return m.teamId == teamId; });
    }
    bool listed(const QString &name) const
    {
        // Kept in a local so that both iterators come from the same list.
        const auto teams = layout()->cardModel()->teams();
        return std::any_of(teams.cbegin(), teams.cend(), [&](const auto &t) { return t.name == name; });
    }

    void inviteByAddresses();
    void importFromOrganization();
    void name();
};

void TeamWriteFailuresTest::inviteByAddresses()
{
    // A team must be selected by now, since the optional is read without a check; the test taps
    // the card first.
    const QString teamId = *layout()->selectedId();
    const qsizetype before = membersOf(teamId);
    auto *input = page()->emailInput();
    // The trailing comma ends the second address too, so both are finished entries before the
    // button is clicked.
    QTest::keyClicks(input->field(), u"ann@firm.test,bob@firm.test,"_s);
    const QStringList typed{u"ann@firm.test"_s, u"bob@firm.test"_s};
    ASSERT_EQ(input->emails(), typed);

    // Set right before the click so that no earlier request can meet it.
    failNext();
    QTest::mouseClick(page()->inviteButton(), Qt::LeftButton);
    expectTheErrorSaid();
    EXPECT_EQ(input->emails(), typed);
    EXPECT_TRUE(page()->inviteButton()->isEnabled());
    EXPECT_EQ(page()->inviteButton()->text(), u"Invite (2)"_s);
    EXPECT_EQ(membersOf(teamId), before) << "nobody was invited";

    // The fault was used up by the first try, so the same click now goes through with nothing
    // typed again.
    QTest::mouseClick(page()->inviteButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return input->emails().isEmpty() && idle(); }));
    // Each invited address adds one pending row to the team.
    EXPECT_EQ(membersOf(teamId), before + 2);
}

void TeamWriteFailuresTest::importFromOrganization()
{
    QTest::mouseClick(page()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<ImportOrganizationWindow>() != nullptr; }));
    auto *window = top<ImportOrganizationWindow>();
    ASSERT_TRUE(test::waitUntil([&] { return idle() && !window->candidates().isEmpty(); }));
    // Nothing is ticked yet, so this ticks every candidate.
    window->toggleSelectAll();
    const QStringList ticked = window->selectedEmails();
    ASSERT_FALSE(ticked.isEmpty());

    failNext();
    QTest::mouseClick(window->inviteButton(), Qt::LeftButton);
    expectTheErrorSaid();
    // Compares the pointer, so a window that closed and was opened anew would not pass.
    ASSERT_EQ(top<ImportOrganizationWindow>(), window) << "the window stays";
    EXPECT_EQ(window->selectedEmails(), ticked);
    EXPECT_TRUE(window->inviteButton()->isEnabled());

    QTest::mouseClick(window->inviteButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<ImportOrganizationWindow>() == nullptr && idle(); }));
}

void TeamWriteFailuresTest::name()
{
    // Serves twice: it tells which button starts a creation, and it is what the list must still
    // equal after the failure.
    const auto teamsBefore = layout()->cardModel()->teams();
    if (write().team.isEmpty()) {
        // An empty list shows the empty view, so its button is used, as for the organization case,
        // where Dana's rows were removed. With teams listed, as in the group case, the title bar
        // has the button.
        QTest::mouseClick(teamsBefore.isEmpty() ? layout()->emptyView()->createButton()
                                                : layout()->actionsBar()->newButton(),
                          Qt::LeftButton);
    } else {
        editCard(write().team);
    }
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() != nullptr; }));
    auto *window = top<TeamNameWindow>();
    // When renaming, the field opens with the current name, and typing would add to it.
    window->nameField()->clear();
    QTest::keyClicks(window->nameField(), u"Appeals Desk"_s);

    failNext();
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    expectTheErrorSaid();
    ASSERT_EQ(top<TeamNameWindow>(), window) << "the window stays";
    EXPECT_EQ(window->nameField()->text(), u"Appeals Desk"_s);
    EXPECT_TRUE(window->confirmButton()->isEnabled());
    // The field has to accept typing again, or the user could only resend the same name.
    EXPECT_FALSE(window->nameField()->isReadOnly());
    EXPECT_EQ(layout()->cardModel()->teams(), teamsBefore) << "nothing changed";

    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<TeamNameWindow>() == nullptr && idle(); }));
    // Asks the card list and not the store, so the new name must also have reached the screen.
    EXPECT_TRUE(listed(u"Appeals Desk"_s));
}

TEST_P(TeamWriteFailuresTest, SaysWhyAndKeepsWhatWasTypedForAnotherTry)
{
    // Both changes to the store come before open(), so the first load already includes them.
    if (write().write == Write::groupImport) {
        // Everyone of the demo organization is in the group already: one member who is not, to offer.
        addMembership(local::TeamKind::Organization, u"org-demo"_s, u"user-ann"_s, u"ann@firm.test"_s);
    }
    if (write().write == Write::organizationCreate) {
        // Offered only to a user who owns no organization.
        service.store().data().members.removeIf([](const auto &m) {
            return m.userId == local::demoAccount().userId && m.kind == local::TeamKind::Organization;
        });
    }
    open(write().kind, 1280);
    const bool onATeam = write().write == Write::organizationInvite || write().write == Write::groupInvite ||
                         write().write == Write::groupImport;
    if (onATeam) {
        tapCard(write().team);
        // The invite and import helpers use page() straight away, so it has to exist and have its
        // members first.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && page() && !page()->inputs().members.isEmpty(); }));
    }
    if (write().write == Write::groupImport)
        importFromOrganization();
    else if (onATeam)
        inviteByAddresses();
    else
        name();
    screenshot(u"team_write_failure_"_s + QString::fromLatin1(write().name));
    EXPECT_TRUE(presenter->shown.isEmpty()) << "the second try was taken in silence";
}

INSTANTIATE_TEST_SUITE_P(Writes, TeamWriteFailuresTest,
                         ::testing::Combine(::testing::ValuesIn(kFailures), ::testing::ValuesIn(kWrites)),
                         [](const auto &row) {
                             // Puts the write before the failure, as in "GroupInviteDropped". The
                             // names must be unique, and each pair of the two tables gives a
                             // different one.
                             return std::string(std::get<1>(row.param).name) + std::get<0>(row.param).name;
                         });

} // namespace
} // namespace vesparo
