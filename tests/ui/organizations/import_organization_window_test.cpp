// The import window over the demo service: who is offered, "Select All", a change of organization and
// the invitation it sends.
#include "presentation/home/groups/import_organization_window.h"
#include "presentation/home/organizations/member_list_model.h"

#include "ui/organizations/teams_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Each test arranges the rows it needs in the demo store first and opens the window last, because
// the window offers the members the service returns at that moment. Rows added afterwards would
// not show without another load.
class ImportOrganizationWindowTest : public test::TeamsFixture {
protected:
    // The window for the litigation group over Dana's organizations, once its first organization's
    // members are in.
    ImportOrganizationWindow *openWindow(QStringList groupEmails)
    {
        signInAs(local::demoAccount());
        startSignedIn();
        ui = std::make_unique<test::UiTestWindow>(QSize(1280, 800));
        scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
        auto *window = new ImportOrganizationWindow(u"group-litigation"_s, std::move(groupEmails),
                                                    makeTeamScreenContext(*scope));
        ui->host->showDialog(window);
        // All three conditions are needed. Being idle alone does not tell that an organization was
        // picked, and the member map is keyed by organization id, so contains() tells that this
        // organization's answer is in, even when it is an empty list. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(test::waitUntil([&] {
            return idle() && window->chosenOrganization() &&
                   settings()->organizationMembers->contains(window->chosenOrganization()->id);
        }));
        return window;
    }
    // Keeps the model's order and the stored capitals, so a comparison with this list checks both
    // as well as who is in it.
    static QStringList offered(const ImportOrganizationWindow *window)
    {
        QStringList emails;
        for (const auto &m : window->candidates())
            emails << m.email;
        return emails;
    }
    // The click goes to the viewport because item views take their mouse events there, and
    // visualRect() gives viewport coordinates. The row must be scrolled into view, or its centre
    // lies outside what can be clicked.
    void clickRow(ImportOrganizationWindow *window, int row)
    {
        const QRect rect = window->candidateList()->visualRect(window->candidateModel()->index(row));
        QTest::mouseClick(window->candidateList()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(ImportOrganizationWindowTest, OffersActiveMembersWithAnAccountWhoAreNotTheUserNorInTheGroup)
{
    // Whitfield & Ortega LLP: Dana (the user), Sam, and the rows below.
    const struct {
        const char *userId;
        const char *email;
        const char *status;
        bool offered;
    } rows[] = {
        {"user-ann", "ann@firm.test", "active", true},
        {"user-bo", "Bo@Firm.test", "active", true},   // in the group as "bo@firm.test"
        {"user-cy", "cy@firm.test", "active", false},  // in the group, same case
        {"user-di", "di@firm.test", "pending", false}, // not joined yet
        {"", "ed@firm.test", "active", false},         // no account
    };
    // The rows go in before the window opens, in table order, which is also the order in which the
    // candidates are expected.
    for (const auto &row : rows)
        addMembership(local::TeamKind::Organization, u"org-demo"_s, QString::fromLatin1(row.userId),
                      QString::fromLatin1(row.email), u"member"_s, QString::fromLatin1(row.status));
    // Sam's address is passed as a group member too, so of the organization's seven members only
    // Ann and Bo are left. Bo stays because the address in the group differs from the stored one
    // in capitals, and this filter takes the two as different.
    auto *window = openWindow({u"bo@firm.test"_s, u"cy@firm.test"_s, local::secondAccount().email});
    EXPECT_EQ(window->chosenOrganization()->id, u"org-demo"_s);
    EXPECT_EQ(window->organizationChooser()->currentText(), u"Whitfield & Ortega LLP"_s);
    QStringList expected;
    for (const auto &row : rows)
        if (row.offered)
            expected << QString::fromLatin1(row.email);
    EXPECT_EQ(offered(window), expected);
    // The first candidate is Ann. She counts as joined because her membership is active, yet her
    // row here offers no removal.
    EXPECT_TRUE(window->candidateModel()->items().first().joined);
    EXPECT_FALSE(window->candidateModel()->items().first().removable);
    screenshot(u"import_organization_window"_s);
}

TEST_F(ImportOrganizationWindowTest, SelectAllTicksAllOrClearsAndTheInviteCountFollows)
{
    // The user ids come from the first two letters, giving "user-an", "user-Bo" and "user-cy".
    // They must not be empty, since a member without an account is not offered.
    for (const char *email : {"ann@firm.test", "Bo@Firm.test", "cy@firm.test"})
        addMembership(local::TeamKind::Organization, u"org-demo"_s,
                      u"user-"_s + QString::fromLatin1(email).left(2), QString::fromLatin1(email));
    auto *window = openWindow({local::secondAccount().email});
    // Stops the test here if the list is short, because rows 0 and 2 are clicked below.
    ASSERT_EQ(offered(window).size(), 3);
    auto *invite = window->inviteButton();
    EXPECT_EQ(invite->text(), u"Invite (0)"_s);
    EXPECT_FALSE(invite->isEnabled());
    ASSERT_TRUE(window->selectAll()->isVisible());
    EXPECT_FALSE(window->selectAll()->isChecked());

    // Some ticked: Select All ticks all.
    clickRow(window, 2);
    EXPECT_EQ(invite->text(), u"Invite (1)"_s);
    EXPECT_TRUE(invite->isEnabled());
    EXPECT_TRUE(window->candidateModel()->isTicked(2));
    QTest::mouseClick(window->selectAll(), Qt::LeftButton);
    EXPECT_TRUE(window->selectAll()->isChecked());
    EXPECT_EQ(invite->text(), u"Invite (3)"_s);
    // All ticked: it clears.
    QTest::mouseClick(window->selectAll(), Qt::LeftButton);
    EXPECT_FALSE(window->selectAll()->isChecked());
    EXPECT_TRUE(window->selectedEmails().isEmpty());
    // None ticked: it ticks all; unticking one unticks Select All.
    QTest::mouseClick(window->selectAll(), Qt::LeftButton);
    EXPECT_EQ(window->selectedEmails().size(), 3);
    clickRow(window, 0);
    EXPECT_FALSE(window->selectAll()->isChecked());
    // Ticking Ann again puts her last. Select All had ticked Ann, Bo, Cy; taking Ann out leaves
    // Bo, Cy, and the second click appends her.
    clickRow(window, 0);

    // The invitation goes in tick order, lower-cased, and the window closes.
    EXPECT_EQ(window->selectedEmails(),
              (QStringList{u"Bo@Firm.test"_s, u"cy@firm.test"_s, u"ann@firm.test"_s}));
    QTest::mouseClick(invite, Qt::LeftButton);
    // ASSERT guards the first() below, which must not be called on an empty list.
    ASSERT_TRUE(test::waitUntil([&] { return received(u"users/{uid}/groups/{id}/invite"_s).size() == 1; }));
    EXPECT_EQ(bodyOf(received(u"users/{uid}/groups/{id}/invite"_s).first()).value(u"emails"_s).toArray(),
              (QJsonArray{u"bo@firm.test"_s, u"cy@firm.test"_s, u"ann@firm.test"_s}));
    EXPECT_TRUE(test::waitUntil([&] { return top<ImportOrganizationWindow>() == nullptr; }));
}

TEST_F(ImportOrganizationWindowTest, ChoosingAnotherOrganizationClearsTheTicksAndAsksForItsMembers)
{
    // Dana joins Harbor Medical Review, owned by Sam.
    for (auto &m : service.store().data().members)
        if (m.teamId == u"org-harbor"_s && m.userId == local::demoAccount().userId)
            m.status = u"active"_s;
    // Ann is only in Whitfield, so the two organizations offer different lists and the switch can
    // be told from the offer.
    addMembership(local::TeamKind::Organization, u"org-demo"_s, u"user-ann"_s, u"ann@firm.test"_s);
    // With no group addresses given, Sam is offered in both organizations.
    auto *window = openWindow({});
    ASSERT_EQ(window->organizationChooser()->count(), 2);
    // Sorted by name: Harbor first.
    EXPECT_EQ(window->chosenOrganization()->id, u"org-harbor"_s);
    EXPECT_EQ(offered(window), QStringList{local::secondAccount().email});
    clickRow(window, 0);
    ASSERT_EQ(window->selectedEmails().size(), 1);

    // Opening the window has already asked for members, so the switch is measured against this
    // count and not against zero.
    const qsizetype loads = received(u"users/{uid}/organizations/{id}/members"_s).size();
    window->organizationChooser()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by the
    // user, so the test emits it by hand.
    Q_EMIT window->organizationChooser()->activated(1);
    // Checked without a wait: the ticks must be gone as soon as the choice is made, before the new
    // members arrive.
    EXPECT_TRUE(window->selectedEmails().isEmpty());
    EXPECT_EQ(window->inviteButton()->text(), u"Invite (0)"_s);
    EXPECT_FALSE(window->inviteButton()->isEnabled());
    // Exactly one more request may go out. Waiting for idle as well makes sure its answer has
    // reached the list before the list is read.
    ASSERT_TRUE(test::waitUntil(
        [&] { return received(u"users/{uid}/organizations/{id}/members"_s).size() == loads + 1 && idle(); }));
    EXPECT_TRUE(received(u"users/{uid}/organizations/{id}/members"_s).last().path.contains(u"org-demo"_s));
    EXPECT_EQ(offered(window), (QStringList{local::secondAccount().email, u"ann@firm.test"_s}));
}

TEST_F(ImportOrganizationWindowTest, WithoutOrganizationsNothingIsOffered)
{
    // Takes out Dana's organization rows only; the organizations themselves and their other
    // members stay.
    service.store().data().members.removeIf([](const auto &m) {
        return m.userId == local::demoAccount().userId && m.kind == local::TeamKind::Organization;
    });
    // The steps of openWindow() are repeated here because its wait needs a chosen organization,
    // and in this test there is never one.
    signInAs(local::demoAccount());
    startSignedIn();
    ui = std::make_unique<test::UiTestWindow>(QSize(800, 800));
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    auto *window = new ImportOrganizationWindow(u"group-litigation"_s, {}, makeTeamScreenContext(*scope));
    ui->host->showDialog(window);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && !window->isLoading(); }));
    EXPECT_EQ(window->organizationChooser()->count(), 0);
    // With no organization to choose from, both Select All and the notice about missing members
    // stay hidden, although the candidate list is empty.
    EXPECT_FALSE(window->selectAll()->isVisible());
    EXPECT_FALSE(window->noMembers()->isVisible());
    EXPECT_EQ(window->candidateModel()->rowCount(), 0);
    EXPECT_EQ(window->inviteButton()->text(), u"Invite (0)"_s);
    EXPECT_FALSE(window->inviteButton()->isEnabled());
}

} // namespace
} // namespace vesparo
