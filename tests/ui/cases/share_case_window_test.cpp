// The share window and the access window against the demo service, opened from the case list.
#include "bloc/user_event/user_event_names.h"
#include "presentation/components/access_control_item.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/cases/share_case_window.h"
#include "presentation/home/cases/share_item.h"
#include "presentation/home/cases/share_item_delegate.h"

#include "ui/cases/cases_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Helpers that drive the share window by mouse: openShare() goes through the row menu of the case
// list, clickRowButton() presses a button inside a grantee row, and choose() sets one level in the
// access window opened from there. They wait for what they open, but not for what a final click
// sets off; the tests wait for that.
class ShareCaseWindowTest : public test::CasesFixture {
protected:
    // The share window of a case of the demo user, opened from its row menu, with its grants loaded.
    ShareCaseWindow *openShare(const QString &caseId)
    {
        // A test that opened the page itself, to change the store first, keeps that page, and a
        // second call in one test reuses it.
        if (!scope)
            open(1280);
        openRowMenu(caseId);
        QTest::mouseClick(entry(actions()->rowMenu(), u"Share"_s), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return top<ShareCaseWindow>() != nullptr; }));
        auto *window = top<ShareCaseWindow>();
        // The area holds the loading indicator until the grants are in, then the list or the empty
        // text. Rows read before that would be missing. The window is tested for null because a
        // failed EXPECT above does not stop the helper.
        EXPECT_TRUE(
            test::waitUntil([&] { return window && window->granteeArea() != window->loadingIndicator(); }));
        return window;
    }

    // Clicks a button of a grantee row.
    void clickRowButton(ShareCaseWindow *window, int row, bool access)
    {
        auto *list = window->granteeList();
        // visualRect() is in viewport coordinates, which is why the click goes to the viewport and
        // not to the list.
        const QRect rect = list->visualRect(window->grantees()->index(row));
        // The row's buttons are not widgets that could be found and clicked; the delegate works
        // out their places from the row's rectangle.
        const QRect button =
            access ? ShareItemDelegate::accessButton(rect) : ShareItemDelegate::removeButton(rect);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    }

    // Finds the row by the grant's id, or gives -1. A row number may no longer fit once the grants
    // have been loaded again, so look it up anew after a change.
    int rowOfGrant(ShareCaseWindow *window, const QString &permissionId) const
    {
        const auto &items = window->grantees()->items();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).permissionId == permissionId)
                return i;
        }
        return -1;
    }

    // An ASSERT that fails here leaves only this helper, and the test goes on; the checks after
    // the call have to notice that the level did not change.
    void choose(AccessControlItem *item, AccessType level)
    {
        QTest::mouseClick(item->levelButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return item->menu() != nullptr; }));
        // The menu lists read, write and none in this order, so write is entry 1 and whatever is
        // neither read nor write is entry 2.
        const int index = level == AccessType::read ? 0 : level == AccessType::write ? 1 : 2;
        auto entries = item->menu()->findChildren<QAbstractButton *>();
        // Guards the at(index) below as well as the number of levels.
        ASSERT_EQ(entries.size(), 3);
        QTest::mouseClick(entries.at(index), Qt::LeftButton);
    }
};

TEST_F(ShareCaseWindowTest, ACaseSharedWithNobodySaysSo)
{
    open(1280);
    // The seeded case does have a grant. It is taken out of the store before the window opens, so
    // that the window's own load finds nothing.
    service.store().data().caseGrants.erase(
        std::remove_if(service.store().data().caseGrants.begin(), service.store().data().caseGrants.end(),
                       [](const auto &g) { return g.caseId == u"case-lopez"_s; }),
        service.store().data().caseGrants.end());
    auto *window = openShare(u"case-lopez"_s);
    EXPECT_EQ(window->title(), u"Share \"Maria Lopez\" with others"_s);
    EXPECT_EQ(window->size(), ShareCaseWindow::kSize);
    EXPECT_EQ(ui->host->topRoute()->options().barrier, ShareCaseWindow::kBackdrop);
    EXPECT_EQ(window->granteeArea(), window->emptyText());
    EXPECT_EQ(window->emptyText()->text(), u"This case is not shared with anyone"_s);

    // A tap inside the card keeps the window, at its middle as in its margin (both go to the widget under
    // the pointer and on up its parents); one on the backdrop closes it.
    auto *route = ui->host->topRoute();
    // The second point lies 4 from the left and 4 from the bottom, in the card's margin, where no
    // control would take the click.
    for (const QPoint at : {window->rect().center(), QPoint(4, window->height() - 4)}) {
        const QPoint inRoute = window->mapTo(route, at);
        // childAt() gives the deepest child at that point, or null where there is none, so the
        // click lands on the widget a real pointer would hit. It is then mapped into that widget's
        // own coordinates.
        QWidget *under = route->childAt(inRoute);
        ASSERT_TRUE(under && (under == window || window->isAncestorOf(under)));
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(route, inRoute));
        ASSERT_EQ(top<ShareCaseWindow>(), window) << at.x() << "," << at.y();
    }
    // (5, 5) is in the route's top left corner, outside the card.
    QTest::mouseClick(ui->host->topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
}

TEST_F(ShareCaseWindowTest, TheShareButtonWantsAValidAddressOrAnOwnedGroup)
{
    auto *window = openShare(u"case-carter"_s);
    struct Case {
        QString typed;
        bool enabled;
    };
    // Blanks around an address make it invalid here; they are not trimmed away. The valid address
    // has to stay last, because the check after switching back from groups expects to find it
    // still in the field.
    const std::vector<Case> table{
        {u""_s, false},
        {u"paralegal"_s, false},
        {u"paralegal@"_s, false},
        {u"paralegal@firm.com "_s, false},
        {u" paralegal@firm.com"_s, false},
        {u"paralegal@firm.com"_s, true},
    };
    for (const auto &c : table) {
        window->emailField()->setText(c.typed);
        EXPECT_EQ(window->shareButton()->isEnabled(), c.enabled) << c.typed.toStdString();
    }

    // Group: only the groups the user owns; nothing chosen, nothing to share.
    window->setKind(PermissionType::group);
    // The groups arrive after the switch, hence the wait. A count of one also shows that the group
    // the user merely belongs to was left out.
    ASSERT_TRUE(test::waitUntil([&] { return window->groupChooser()->count() == 1; }));
    EXPECT_EQ(window->groupChooser()->itemText(0), u"Litigation Team"_s) << "the demo user only belongs to "
                                                                            "Medical Reviewers";
    EXPECT_EQ(window->groupChooser()->currentIndex(), -1);
    EXPECT_EQ(window->groupChooser()->placeholderText(), u"Select a group to share"_s);
    EXPECT_FALSE(window->shareButton()->isEnabled());
    // The button must be judged again by the kind in force: the address is valid, so it comes back
    // on although no group was chosen.
    window->setKind(PermissionType::user);
    EXPECT_EQ(window->emailField()->text(), u"paralegal@firm.com"_s) << "switching back keeps what was typed";
    EXPECT_TRUE(window->shareButton()->isEnabled());
}

TEST_F(ShareCaseWindowTest, APendingInviteeWithoutAnAccountShowsAQuestionMarkAndNoGap)
{
    auto *window = openShare(u"case-kim"_s);
    ASSERT_EQ(window->grantees()->rowCount(), 1);
    const ShareItem &item = window->grantees()->itemAt(0);
    EXPECT_EQ(item.iconName(), u"question_mark"_s);
    EXPECT_TRUE(item.isPending);
    EXPECT_TRUE(item.title.isEmpty());
    EXPECT_EQ(item.subtitle, u"paralegal@demo.vesparo.test"_s);
    const QFontMetrics fm(kMyLightTheme.bodyMedium());
    // Only the layout is computed, nothing is painted; the same metrics serve for both fonts, as
    // only the horizontal places are compared.
    const auto layout = ShareItemLayout::of(QRect(0, 0, 552, ShareItem::kHeight), item, fm, fm);
    EXPECT_TRUE(layout.title.isEmpty());
    EXPECT_EQ(layout.pending.left(), layout.subtitle.left()) << "\"(Pending)\" starts where a title would";

    // A copy, so the model's own item keeps its empty title.
    ShareItem named = item;
    named.title = u"Pat"_s;
    const auto withName = ShareItemLayout::of(QRect(0, 0, 552, ShareItem::kHeight), named, fm, fm);
    // QRect::right() is the last pixel inside, hence the + 1: a title 20 wide from x = 0 has
    // right() 19, and "(Pending)" starts at 20 plus the gap.
    EXPECT_EQ(withName.pending.left(), withName.title.right() + 1 + ShareItem::kNameGap);
}

TEST_F(ShareCaseWindowTest, SharingByAddressSendsItLowerCasedAndEmptiesTheField)
{
    auto *window = openShare(u"case-lopez"_s);
    // Capitals on both sides of the @, so lower-casing only the domain would fail the lookup
    // below.
    window->emailField()->setText(u"New.Colleague@Firm.COM"_s);
    ASSERT_TRUE(window->shareButton()->isEnabled());
    QTest::mouseClick(window->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        return grant(u"case-lopez"_s, [](const auto &g) { return g.email == u"new.colleague@firm.com"_s; });
    }));
    // The store changes before the answer is back in the window, so the field needs a wait of its
    // own.
    ASSERT_TRUE(test::waitUntil([&] { return window->emailField()->text().isEmpty(); }))
        << "emptied once the service took it";
    const auto *made =
        grant(u"case-lopez"_s, [](const auto &g) { return g.email == u"new.colleague@firm.com"_s; });
    // A new grant starts with read access to every feature.
    EXPECT_EQ(made->access, local::Access::all(u"read"_s));
    // The group grant the case is seeded with, and the new one.
    ASSERT_TRUE(test::waitUntil([&] { return window->grantees()->rowCount() == 2; }));
    EXPECT_EQ(snackBars(), QStringList{u"Your Case has been shared"_s});
    ASSERT_TRUE(test::waitUntil([&] {
        return usageEvents().contains(user_event_names::kCaseShared.toString() + u" /home/cases"_s);
    }));
    EXPECT_TRUE(
        usageEvents().contains(user_event_names::kCaseListShareButtonClicked.toString() + u" /home/cases"_s));
}

// The address is emptied only once the service took it: a failed share says so and leaves it to send again.
TEST_F(ShareCaseWindowTest, AFailedShareShowsTheErrorAndKeepsTheAddress)
{
    auto *window = openShare(u"case-lopez"_s);
    // Matches on path and method, so loading the grants with GET is not touched. It is expected to
    // serve for one request: the second click below must succeed with nothing withdrawn in
    // between.
    local::Fault fault;
    fault.path = u"users/{uid}/case/case-lopez/permissions"_s;
    fault.method = "POST";
    fault.status = 500;
    fault.reason = "Internal Server Error";
    // Injected after openShare(), once the window has its grants.
    service.injectFault(fault);
    window->emailField()->setText(u"someone@firm.com"_s);
    QTest::mouseClick(window->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty(); }));
    // The message is made of the status and the reason.
    EXPECT_EQ(presenter->shown, QStringList{u"500 Internal Server Error"_s});
    // The area may show the loading indicator while the request runs; the checks below hold for
    // the settled window.
    ASSERT_TRUE(test::waitUntil([&] { return window->granteeArea() == window->granteeList(); }));
    EXPECT_EQ(window->emailField()->text(), u"someone@firm.com"_s);
    EXPECT_EQ(window->grantees()->rowCount(), 1) << "the grants as they were";
    EXPECT_TRUE(snackBars().isEmpty());
    EXPECT_TRUE(window->shareButton()->isEnabled());
    // Sent again without typing: the address that was kept is all the retry needs.
    QTest::mouseClick(window->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->grantees()->rowCount() == 2; }));
    EXPECT_TRUE(window->emailField()->text().isEmpty());
}

TEST_F(ShareCaseWindowTest, TheAccessWindowEditsACopyAndSendsOnlyOnUpdate)
{
    auto *window = openShare(u"case-carter"_s);
    const int row = rowOfGrant(window, u"grant-carter-sam"_s);
    ASSERT_GE(row, 0);

    // Closed by a tap outside: nothing is sent.
    service.journal().clear();
    clickRowButton(window, row, true);
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
    auto *access = top<AccessControlWindow>();
    EXPECT_EQ(access->width(), AccessControlWindow::kWidth);
    EXPECT_EQ(access->item(FeatureType::document)->label(), u"Documents"_s);
    EXPECT_EQ(access->item(FeatureType::report)->label(), u"Reports"_s);
    EXPECT_EQ(access->item(FeatureType::contact)->label(), u"Contact"_s);
    choose(access->item(FeatureType::document), AccessType::write);
    // access() reads the window's own copy, which changes at once, while the item in the share
    // window's list still says read.
    EXPECT_EQ(access->access().document, AccessType::write);
    EXPECT_EQ(window->grantees()->itemAt(row).access.document, AccessType::read)
        << "the grant itself is untouched";
    // The access window's route is on top now, so this tap falls on its backdrop and must uncover
    // the same share window, not close both.
    QTest::mouseClick(ui->host->topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(test::waitUntil([&] { return top<ShareCaseWindow>() == window; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        service.journal().matching(u"users/{uid}/case/case-carter/permissions/*"_s, "POST").isEmpty());

    // "Update" with nothing changed still sends, and reports it.
    clickRowButton(window, row, true);
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
    QTest::mouseClick(top<AccessControlWindow>()->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        // The journal has not been cleared since the dismissed attempt, so exactly one also proves
        // that attempt sent nothing, even late.
        return service.journal().matching(u"users/{uid}/case/case-carter/permissions/*"_s, "POST").size() ==
               1;
    }));
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->currentSnackBar() != nullptr; }));
    EXPECT_EQ(snackBars(), QStringList{u"The permission has been updated"_s});

    // A change reaches the service.
    ASSERT_TRUE(test::waitUntil([&] { return window->granteeArea() == window->granteeList(); }));
    // The click needs the list back in view, and the row is looked up again in case the update
    // changed the order.
    clickRowButton(window, rowOfGrant(window, u"grant-carter-sam"_s), true);
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
    choose(top<AccessControlWindow>()->item(FeatureType::contact), AccessType::none);
    choose(top<AccessControlWindow>()->item(FeatureType::report), AccessType::write);
    QTest::mouseClick(top<AccessControlWindow>()->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *g =
            grant(u"case-carter"_s, [](const auto &entry) { return entry.id == u"grant-carter-sam"_s; });
        // The order is document, report, contact. Document was not chosen this time and keeps its
        // read; report became write and contact none.
        return g && g->access == local::Access{u"read"_s, u"write"_s, u"none"_s};
    }));
    // After the store, the window's list has to catch up as well. While it is loaded again the
    // grant may be absent, so r is checked before it is used.
    ASSERT_TRUE(test::waitUntil([&] {
        const int r = rowOfGrant(window, u"grant-carter-sam"_s);
        return r >= 0 && window->grantees()->itemAt(r).access.report == AccessType::write;
    }));
}

TEST_F(ShareCaseWindowTest, RemovingAGrantAsksFirst)
{
    auto *window = openShare(u"case-lopez"_s);
    ASSERT_EQ(window->grantees()->rowCount(), 1);
    // Being a group is what makes the question below speak of "this group's access".
    EXPECT_TRUE(window->grantees()->itemAt(0).isGroup);
    service.journal().clear();
    // "No" comes first: it must leave row 0 in place, because the second round clicks the same row
    // again.
    for (const bool yes : {false, true}) {
        clickRowButton(window, 0, false);
        ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
        EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to remove this group's access?"_s);
        QTest::mouseClick(yes ? top<WarningDialog>()->yesButton() : top<WarningDialog>()->noButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return top<ShareCaseWindow>() == window; }));
        // The journal was cleared before the loop, so a DELETE found here could only come from a
        // refused question.
        if (!yes) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(service.journal()
                            .matching(u"users/{uid}/case/case-lopez/permissions/*"_s, "DELETE")
                            .isEmpty());
        }
    }
    // It was the only grant, so the list gives way to the empty text.
    ASSERT_TRUE(test::waitUntil([&] { return window->granteeArea() == window->emptyText(); }));
    // The condition accepts any grant, so this asks whether the case has one left at all.
    EXPECT_FALSE(grant(u"case-lopez"_s, [](const auto &) { return true; }));
    EXPECT_EQ(snackBars(), QStringList{u"The access has been removed"_s});

    // From the keyboard: Delete on the current row asks as well.
    auto *carter = [&] {
        // The lambda runs at once. The share window is closed first because the next one is opened
        // from the row menu of the page beneath it.
        ui->host->topRoute()->pop();
        return openShare(u"case-carter"_s);
    }();
    carter->granteeList()->setFocus();
    // Delete acts on the current row, so one has to be set. The first grantee of this case is a
    // person, which the wording of the question shows.
    carter->granteeList()->setCurrentIndex(carter->grantees()->index(0));
    QTest::keyClick(carter->granteeList(), Qt::Key_Delete);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to remove this person's access?"_s);
}

} // namespace
} // namespace vesparo
