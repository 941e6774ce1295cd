// The cases road end to end: the real start-up and window against the local service in-process, driven
// through the widgets. A new case from the create window opens its documents; the case is then shared by
// address and with a group, a grant's access is changed and a grant removed, each seen on the service.
#include "local_service.h"
#include "presentation/app/my_app.h"
#include "presentation/components/access_control_item.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/cases/case_list_actions.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "presentation/home/cases/share_case_window.h"
#include "presentation/home/cases/share_item.h"
#include "presentation/home/cases/share_item_delegate.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "store/demo_seed.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Runs one long scenario in which each step feeds the next: the id of the created case, read from
// the service's store, finds its row in the list, its route and its grants. The fixture adds the
// way in (signing in up to the cases screen) and two ways to look at a result: the snack bar the
// user sees and the grant the service holds. Clicks are answered later, so a step waits for its
// outcome before the next one uses it. The order matters: both grants must exist before one is
// edited and the other removed, and the usage events are read last.
class CasesRoadTest : public test::RoadFixture {
protected:
    // Looks the screen up on every call, since navigation can replace it. Null while another page
    // is shown, which the waits use as "not there yet".
    CasesScreenDesktop *cases() const
    {
        auto *screen = page<CasesScreen>();
        return screen ? screen->desktop() : nullptr;
    }

    void signIn()
    {
        startApp();
        RoadFixture::signIn(local::demoAccount());
        // ASSERT_TRUE leaves the function with a plain return, so a helper that uses it has to be
        // void.
        ASSERT_TRUE(test::waitUntil([&] { return cases() != nullptr; }));
    }

    // Waits for the snack bar, then clears it so that the next one shows at once.
    void expectSnackBar(const QString &text)
    {
        // Clearing also keeps steps apart: "Your Case has been shared" is expected twice, and a
        // leftover first bar would satisfy the second wait.
        EXPECT_TRUE(test::waitUntil([&] {
            auto *bar = window->overlay()->currentSnackBar();
            return bar && bar->text() == text;
        })) << text.toStdString();
        window->overlay()->clearSnackBars();
    }

    // Returns the first grant of the case that `which` accepts, or null. The pointer goes into the
    // store's own list, so use it at once and fetch it again after anything that may change the
    // grants.
    const local::CaseGrant *grant(const QString &caseId,
                                  const std::function<bool(const local::CaseGrant &)> &which)
    {
        for (const auto &g : service.store().data().caseGrants) {
            if (g.caseId == caseId && which(g))
                return &g;
        }
        return nullptr;
    }
};

TEST_F(CasesRoadTest, CreateACaseThenShareItChangeAnAccessAndRemoveAGrant)
{
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return cases()->content() == CasesScreenDesktop::Content::list; }));
    EXPECT_EQ(cases()->list()->caseModel()->rowCount(), 5);

    // New Case: the window offers the user's organization, and creating opens the case's documents.
    QTest::mouseClick(cases()->filterBar()->newCaseButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<CreateCaseWindow>() != nullptr; }));
    auto *create = dialog<CreateCaseWindow>();
    // The organization is filled in after the window opens, so creating waits until one is chosen.
    ASSERT_TRUE(test::waitUntil([&] { return create->chosenOrganizationId().has_value(); }));
    QTest::keyClicks(create->firstNameField(), u"Ann"_s);
    QTest::keyClicks(create->lastNameField(), u"Lee"_s);
    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    // The two name fields end up as one case name joined by a space: "Ann" and "Lee" give "Ann
    // Lee".
    ASSERT_TRUE(test::waitUntil([&] {
        return std::any_of(service.store().data().cases.cbegin(), service.store().data().cases.cend(),
                           [](const auto &c) { return c.name == u"Ann Lee"_s; });
    }));
    QString caseId;
    // The test doesn't choose the id, so it is looked up by name. All later steps use the id.
    for (const auto &c : service.store().data().cases) {
        if (c.name == u"Ann Lee"_s)
            caseId = c.id;
    }
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/"_s + caseId + u"/documents"_s; }));
    // A new case comes with a folder of its own. A folder at the case root has the case's id as
    // its parent.
    EXPECT_TRUE(std::any_of(service.store().data().folders.cbegin(), service.store().data().folders.cend(),
                            [&](const auto &f) { return f.parentId == caseId && f.name == u"My Folder"_s; }));
    expectSnackBar(u"A new Case has been added"_s);

    // Back on the list, the new case is there.
    window->router()->go(u"/home/cases"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return cases() && cases()->content() == CasesScreenDesktop::Content::list; }));
    auto *list = cases()->list();
    int row = -1;
    // The list may be on screen before it holds the new case, so the search runs again on each
    // poll. The index found is also the view row whose menu button is clicked next.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto &rows = list->caseModel()->cases();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).id == caseId)
                row = i;
        }
        return row >= 0;
    }));

    // Share, from the row's menu.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->menuButtonRect(row).center());
    ASSERT_TRUE(test::waitUntil([&] { return cases()->actions()->rowMenu() != nullptr; }));
    // The menu's buttons are told apart by their text; the assertion stops the test before a
    // missing entry would be clicked as null.
    QAbstractButton *shareEntry = nullptr;
    for (auto *e : cases()->actions()->rowMenu()->findChildren<QAbstractButton *>()) {
        if (e->text() == u"Share"_s)
            shareEntry = e;
    }
    ASSERT_TRUE(shareEntry);
    QTest::mouseClick(shareEntry, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<ShareCaseWindow>() != nullptr; }));
    auto *share = dialog<ShareCaseWindow>();
    // A new case has no grants, so the window must settle on its empty text before anything is
    // shared.
    ASSERT_TRUE(test::waitUntil([&] { return share->granteeArea() == share->emptyText(); }));

    // Typed in mixed case on purpose: the grant is expected under "counsel@partner-firm.com", all
    // lower case.
    QTest::keyClicks(share->emailField(), u"Counsel@Partner-Firm.com"_s);
    // A disabled button ignores clicks, so the click waits until the address has enabled it.
    ASSERT_TRUE(test::waitUntil([&] { return share->shareButton()->isEnabled(); }));
    QTest::mouseClick(share->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        return grant(caseId, [](const auto &entry) { return entry.email == u"counsel@partner-firm.com"_s; });
    }));
    expectSnackBar(u"Your Case has been shared"_s);

    share->setKind(PermissionType::group);
    ASSERT_TRUE(test::waitUntil([&] { return share->groupChooser()->count() == 1; }));
    share->groupChooser()->setCurrentIndex(0);
    // Qt emits `activated` only when a user picks an entry, not for setCurrentIndex, so the test
    // emits it itself.
    Q_EMIT share->groupChooser()->activated(0);
    ASSERT_TRUE(test::waitUntil([&] { return share->shareButton()->isEnabled(); }));
    QTest::mouseClick(share->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil(
        [&] { return grant(caseId, [](const auto &g) { return g.groupId == u"group-litigation"_s; }); }));
    expectSnackBar(u"Your Case has been shared"_s);
    // Both rows must be in the model before they are looked up below; a missing one would give row
    // -1 and no rectangle to click.
    ASSERT_TRUE(test::waitUntil([&] { return share->grantees()->rowCount() == 2; }));

    // The person's access: documents to write, in the access window.
    const auto rowOfGrant = [&](bool group) {
        // The kind alone identifies a row because the case has exactly one grant to a person and
        // one to a group. Their order in the list doesn't matter.
        for (int i = 0; i < share->grantees()->rowCount(); ++i) {
            if (share->grantees()->itemAt(i).isGroup == group)
                return i;
        }
        return -1;
    };
    const auto rowButton = [&](int r, bool access) {
        // The delegate's buttons are areas of a row, not widgets, so the click point is worked out
        // from the row's rectangle: `access` true gives the access button, false the remove
        // button.
        const QRect rect = share->granteeList()->visualRect(share->grantees()->index(r));
        return (access ? ShareItemDelegate::accessButton(rect) : ShareItemDelegate::removeButton(rect))
            .center();
    };
    // An item view takes mouse events on its viewport, and visualRect is in viewport coordinates,
    // so the click goes there and not to the view.
    QTest::mouseClick(share->granteeList()->viewport(), Qt::LeftButton, {},
                      rowButton(rowOfGrant(false), true));
    ASSERT_TRUE(test::waitUntil([&] { return dialog<AccessControlWindow>() != nullptr; }));
    auto *documents = dialog<AccessControlWindow>()->item(FeatureType::document);
    QTest::mouseClick(documents->levelButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return documents->menu() != nullptr; }));
    // The entry is taken by position, the second button, so a change to the menu's order would
    // pick another level here.
    QTest::mouseClick(documents->menu()->findChildren<QAbstractButton *>().at(1), Qt::LeftButton); // Write
    QTest::mouseClick(dialog<AccessControlWindow>()->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *g =
            grant(caseId, [](const auto &entry) { return entry.email == u"counsel@partner-firm.com"_s; });
        // Only the documents level was changed, to "write"; the other two must still be "read".
        return g && g->access == local::Access{u"write"_s, u"read"_s, u"read"_s};
    }));
    expectSnackBar(u"The permission has been updated"_s);

    // Remove the group's grant.
    ASSERT_TRUE(test::waitUntil([&] { return share->granteeArea() == share->granteeList(); }));
    QTest::mouseClick(share->granteeList()->viewport(), Qt::LeftButton, {},
                      rowButton(rowOfGrant(true), false));
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    QTest::mouseClick(dialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    // The wait is for the grant to be gone from the store; the window's own list is checked
    // separately below, where the person's row is the one left.
    ASSERT_TRUE(test::waitUntil(
        [&] { return !grant(caseId, [](const auto &g) { return g.groupId == u"group-litigation"_s; }); }));
    expectSnackBar(u"The access has been removed"_s);
    ASSERT_TRUE(test::waitUntil([&] { return share->grantees()->rowCount() == 1; }));

    // The share window's usage, on the page it was opened from.
    QStringList events;
    // The list is rebuilt on each poll, as events keep arriving. Removal is the last action, so
    // its event is the one waited for, and the five earlier ones are then checked without waiting.
    ASSERT_TRUE(test::waitUntil([&] {
        events.clear();
        for (const auto &e : service.store().data().usageEvents)
            events << e.event + u' ' + e.path;
        return events.contains(u"vs_user_case-access_removed /home/cases"_s);
    }));
    for (const auto &expected :
         {u"vs_user_case-list-create-case-button_clicked /home/cases"_s,
          u"vs_user_case_created /home/cases"_s, u"vs_user_case-list-share-button_clicked /home/cases"_s,
          u"vs_user_case_shared /home/cases"_s, u"vs_user_case-access_updated /home/cases"_s})
        EXPECT_TRUE(events.contains(expected)) << expected.toStdString() << "\n"
                                               << events.join(u'\n').toStdString();
}

} // namespace
} // namespace vesparo
