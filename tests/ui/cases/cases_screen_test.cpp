// The cases page against the demo service: both forms, the column table, the row menus and their
// dialogs, the filter and the sorting, at the widths where the layout changes.
#include "bloc/user_event/user_event_names.h"
#include "cases/generated_cases.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/cases/case_list_header_area.h"
#include "presentation/home/cases/case_sort_sheet.h"
#include "presentation/home/cases/case_source_filter_menu.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "presentation/home/cases/filter_bar_mobile.h"
#include "presentation/home/cases/share_case_window.h"
#include "store/demo_seed.h"
#include "utils/funnel_icon.h"
#include "utils/my_light_theme.h"

#include "ui/cases/cases_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Ids of the five cases the default demo account sees when nothing filters them. Carter, lopez and
// kim are its own; stone and patel come from others, which is why switching off one source splits
// the list along that line.
const QString carter = u"case-carter"_s, lopez = u"case-lopez"_s, kim = u"case-kim"_s,
              stone = u"case-stone"_s, patel = u"case-patel"_s;

// Adds nothing to the fixture. The tests that run once per width need classes of their own,
// because GoogleTest wants a single fixture class for all tests of a suite.
class CasesScreenTest : public test::CasesFixture {};

// Pins the switch between the two forms to the pixel: 480 still gives the desktop form, 479 the
// narrow one. The page object outlives the switch, but desktop() or mobile() turns null with the
// form that went, so a pointer into a form must not be kept across a resize.
TEST_F(CasesScreenTest, AWindowOf480GetsTheDesktopFormAnd479TheNarrowOne)
{
    auto *page = open(480);
    ASSERT_TRUE(page->desktop());
    EXPECT_FALSE(page->isNarrow());
    EXPECT_EQ(page->desktop()->content(), CasesScreenDesktop::Content::list);

    // Typed text stays in the state holder, and the new form's field shows it.
    QTest::keyClicks(page->desktop()->filterBar()->searchField(), u"o"_s);
    // The typed letter reaches the list through the state holder, not within the key press, so the
    // test waits for a row to go before it resizes.
    ASSERT_TRUE(test::waitUntil([&] { return rowOf(kim) < 0; })) << "Alex Kim has no o";
    ui->window->resize(479, 800);
    ASSERT_TRUE(test::waitUntil([&] { return page->isNarrow(); }));
    ASSERT_TRUE(page->mobile());
    EXPECT_FALSE(page->desktop());
    EXPECT_EQ(page->mobile()->filterBar()->searchField()->text(), u"o"_s);
    EXPECT_EQ(page->mobile()->content(), CasesScreenMobile::Content::list);
    EXPECT_EQ(visibleIds(), (QStringList{carter, lopez, stone, patel}))
        << "the search typed in the desktop form still filters";

    // Crossing the limit the other way must bring the desktop form back on the same page.
    ui->window->resize(480, 800);
    ASSERT_TRUE(test::waitUntil([&] { return !page->isNarrow(); }));
}

TEST_F(CasesScreenTest, TheColumnsFollowTheWindowWidth)
{
    // One row of the table: a window width, the column widths expected at it, and the header text
    // over the dots, which is empty where actionsLabel is false.
    struct Case {
        int width;
        CaseListColumns columns;
        QString actionsHeader;
    };
    const std::vector<Case> table{
        {590, {.date = 150, .ownership = 120, .actions = 60, .actionsLabel = false}, QString()},
        {700, {.date = 150, .ownership = 150, .actions = 120, .actionsLabel = true}, u"Actions"_s},
        {900, {.date = 200, .ownership = 160, .actions = 160, .actionsLabel = true}, u"Actions"_s},
    };
    // Opens at the first width of the table, so the first resize in the loop changes nothing and
    // the later ones widen the same window step by step.
    auto *page = open(table.front().width);
    for (const auto &c : table) {
        ui->window->resize(c.width, 800);
        // The window reaches its size first; the events handled after this let the header and the
        // list lay themselves out before they are measured.
        ASSERT_TRUE(test::waitUntil([&] { return ui->window->width() == c.width; }));
        QCoreApplication::processEvents();
        auto *desktop = page->desktop();
        ASSERT_TRUE(desktop);
        auto *header = desktop->header();
        // The header and the row delegate each hold a set of columns. Both are compared with the
        // same expectation, since a difference between them would put the row texts beside their
        // headings.
        EXPECT_EQ(header->columns(), c.columns) << c.width;
        EXPECT_EQ(desktop->list()->caseDelegate()->columns(), c.columns) << c.width;
        EXPECT_EQ(header->actionsLabel()->text(), c.actionsHeader) << c.width;
        EXPECT_EQ(header->actionsLabel()->width(), c.columns.actions) << c.width;
        EXPECT_EQ(header->dateButton()->width(), c.columns.date) << c.width;
        EXPECT_EQ(header->ownershipLabel()->width(), c.columns.ownership) << c.width;
        // Header and rows share their columns: the three dots sit under the actions header.
        const QRect dots = desktop->list()->menuButtonRect(0);
        // The dots are given in viewport coordinates and the label in its own. Both are mapped to
        // the window, the one system in which their x values can be compared.
        const int dotsX = desktop->list()->viewport()->mapTo(ui->window.get(), dots.center()).x();
        const QRect actions(header->actionsLabel()->mapTo(ui->window.get(), QPoint(0, 0)),
                            header->actionsLabel()->size());
        EXPECT_GE(dotsX, actions.left()) << c.width;
        // QRect::right() is the last column inside the rectangle, so equality is allowed: a label
        // 60 wide starting at x 500 has its right at 559.
        EXPECT_LE(dotsX, actions.right()) << c.width;
    }
}

// The same fixture with a window width as parameter, so that each test of the suite runs once in
// either form.
class CasesScreenWidthTest : public test::CasesFixture, public ::testing::WithParamInterface<int> {};

// The badge and the menu both follow from the permission: an owner may share and delete, while a
// personal or a group share can only be disconnected. The expectations are the same in both forms.
TEST_P(CasesScreenWidthTest, RowMenusFollowHowTheUserHoldsTheCase)
{
    open(GetParam());
    // What one case must show: the id to find its row by, the text of its badge and the entries of
    // its menu in order.
    struct Case {
        QString caseId;
        QString badge;
        QStringList entries;
    };
    const std::vector<Case> table{
        {carter, u"Owner"_s, {u"Share"_s, u"Delete"_s}},
        {stone, u"Shared"_s, {u"Disconnect"_s}},
        {patel, u"Group"_s, {u"Disconnect"_s}},
    };
    for (const auto &c : table) {
        const int row = rowOf(c.caseId);
        ASSERT_GE(row, 0);
        EXPECT_EQ(list()->caseModel()->index(row).data(CaseListModel::OwnershipRole).toString(), c.badge);
        EXPECT_EQ(openRowMenu(c.caseId), c.entries) << c.caseId.toStdString();
        QTest::keyClick(actions()->rowMenu(), Qt::Key_Escape);
        // The menu has to be gone before the next round, because openRowMenu() takes any visible
        // row menu for the one it has just opened and would read the old entries.
        ASSERT_TRUE(test::waitUntil([&] { return !actions()->rowMenu(); }));
    }

    // From the keyboard: the menu key opens the current row's menu.
    list()->setFocus();
    // The menu key has no pointer position to tell the row, so the current index decides whose
    // menu opens. Stone is chosen because its single entry differs from those of an owned case.
    list()->setCurrentIndex(list()->caseModel()->index(rowOf(stone)));
    QTest::keyClick(list(), Qt::Key_Menu);
    ASSERT_TRUE(test::waitUntil([&] { return actions()->rowMenu() != nullptr; }));
    EXPECT_EQ(entryTexts(actions()->rowMenu()), QStringList{u"Disconnect"_s});
}

// One width on each side of the limit of 480: 1280 runs the desktop form, 400 the narrow one.
INSTANTIATE_TEST_SUITE_P(DesktopAndNarrow, CasesScreenWidthTest, ::testing::Values(1280, 400));

TEST_F(CasesScreenTest, DisconnectingAGroupCaseShowsTheNoticeAndSendsNothing)
{
    open(1280);
    // Signing in and loading have already filled the journal. Emptying it leaves just the requests
    // that follow from the menu.
    service.journal().clear();
    openRowMenu(patel);
    QTest::mouseClick(entry(actions()->rowMenu(), u"Disconnect"_s), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() != nullptr; }));
    auto *notice = ui->host->topRoute()->content();
    // The entry has the same text as for a personal share, but a group case leads to this notice
    // instead of the question with yes and no.
    EXPECT_EQ(notice->objectName(), u"GroupDisconnectNotice"_s);
    QStringList texts;
    for (auto *label : notice->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(
        texts,
        (QStringList{u"Notice"_s,
                     u"This case is shared with the group. You are unable to disconnect from this case."_s}));
    EXPECT_TRUE(notice->findChildren<QPushButton *>().isEmpty()) << "a notice without buttons";
    // With no button to press, Escape is the way this test closes the notice. The check for DELETE
    // requests comes after that, so that closing is covered too.
    QTest::keyClick(ui->host->topRoute(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
    EXPECT_TRUE(service.journal().matching(u"users/{uid}/case/*"_s, "DELETE").isEmpty());
    // The click is recorded although nothing is disconnected. The record arrives on its own time,
    // hence the wait, and usageEvents() joins name and path with a space, hence the space before
    // /home/cases.
    ASSERT_TRUE(test::waitUntil([&] {
        return usageEvents().contains(user_event_names::kCaseListDisconnectButtonClicked.toString() +
                                      u" /home/cases");
    }));
}

TEST_F(CasesScreenTest, DisconnectingAPersonalShareAsksFirst)
{
    open(1280);
    service.journal().clear();
    // No comes first, as the case must survive the first round to be disconnected in the second.
    for (const bool yes : {false, true}) {
        openRowMenu(stone);
        QTest::mouseClick(entry(actions()->rowMenu(), u"Disconnect"_s), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
        auto *dialog = top<WarningDialog>();
        EXPECT_EQ(dialog->message(), u"Are you sure you want to disconnect from this shared case?"_s);
        QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
        // The journal is checked for silence in the declined round alone; the accepted one is
        // expected to send a DELETE.
        if (!yes) {
            EXPECT_TRUE(service.journal().matching(u"users/{uid}/case/*"_s, "DELETE").isEmpty());
        }
    }
    // Waits for the row to go and for the reload to end, so the journal is read when the whole
    // exchange is over.
    ASSERT_TRUE(test::waitUntil([&] { return rowOf(stone) < 0 && caseList() && !caseList()->loading; }));
    // Disconnecting removes the account's grant on the case and not the case itself, so the path
    // ends in the id of the grant. Exactly one such request may exist after both rounds.
    const auto removed =
        service.journal().matching(u"users/{uid}/case/case-stone/permissions/grant-stone-dana"_s, "DELETE");
    EXPECT_EQ(removed.size(), 1);
}

TEST_F(CasesScreenTest, DeletingAnOwnedCaseAsksFirstAndOnlyTheDesktopRecordsTheClick)
{
    // Both widths share one session: the first round opens the page, the second only resizes the
    // window, which also shows that a declined question leaves the case in place.
    for (const int width : {1280, 400}) {
        SCOPED_TRACE(width);
        if (!scope)
            open(width);
        else
            ui->window->resize(width, 800);
        // The form changes some time after the resize. Going on too early would open the menu of
        // the form that is about to disappear.
        ASSERT_TRUE(test::waitUntil([&] { return (width < 480) == screen()->isNarrow(); }));
        ASSERT_TRUE(test::waitUntil([&] { return rowOf(kim) >= 0; }));
        // Without this the click recorded by the desktop round would still be in the store and be
        // found in the narrow round, where it must be absent.
        service.store().data().usageEvents.clear();
        openRowMenu(kim);
        QTest::mouseClick(entry(actions()->rowMenu(), u"Delete"_s), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
        EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to delete this case?"_s);
        QTest::mouseClick(top<WarningDialog>()->noButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
        const QString click = user_event_names::kCaseListDeleteButtonClicked.toString() + u" /home/cases";
        if (width >= 480)
            EXPECT_TRUE(test::waitUntil([&] { return usageEvents().contains(click); }));
        else
            EXPECT_FALSE(usageEvents().contains(click));
    }
    // The loop ended at a width of 400, so the deletion that is confirmed here runs through the
    // narrow form.
    openRowMenu(kim);
    QTest::mouseClick(entry(actions()->rowMenu(), u"Delete"_s), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    QTest::mouseClick(top<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return rowOf(kim) < 0 && !caseList()->loading; }));
    // Looks into the service's own store, since a row can leave the list without the case being
    // deleted there.
    EXPECT_FALSE(std::any_of(service.store().data().cases.cbegin(), service.store().data().cases.cend(),
                             [](const auto &c) { return c.id == u"case-kim"_s; }));
}

TEST_F(CasesScreenTest, AClickOnARowOpensItsDocumentsAndTheDotsDoNot)
{
    open(1280);
    const int row = rowOf(lopez);
    const QRect rect = list()->visualRect(list()->caseModel()->index(row));
    // Aims a quarter of the width left of the middle, well away from the dots: a row 1200 wide
    // from x 0 has its center at 599, so the click lands at 299.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
    ASSERT_TRUE(test::waitUntil([&] { return router->location() == u"/home/cases/case-lopez/documents"_s; }));
    // Returns to the list first; otherwise the location would still be that of the documents and
    // could not show that the dots open nothing.
    router->go(u"/home/cases"_s);
    openRowMenu(lopez);
    EXPECT_EQ(router->location(), u"/home/cases"_s);

    // Enter on the current row opens it too.
    QTest::keyClick(actions()->rowMenu(), Qt::Key_Escape);
    list()->setFocus();
    list()->setCurrentIndex(list()->caseModel()->index(rowOf(carter)));
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(router->location(), u"/home/cases/case-carter/documents"_s);
}

// Guards against keys falling through an open menu to the list, where arrows would move the
// current row and Return would open a case.
TEST_F(CasesScreenTest, AnOpenRowMenuHasTheKeyboardAndNoKeyReachesTheRowsBeneath)
{
    open(1280);
    // The keyboard was on another row when the pointer opened kim's menu.
    list()->setFocus();
    list()->setCurrentIndex(list()->caseModel()->index(rowOf(carter)));
    ASSERT_EQ(openRowMenu(kim), (QStringList{u"Share"_s, u"Delete"_s}));
    // Read once the menu is open, so that whatever row the press on the dots left current is the
    // one the arrows must not move.
    const int current = list()->currentIndex().row();
    // Keys go to the native window and not to a chosen widget, so Qt itself decides who receives
    // them. Sent straight to the menu they would arrive there in any event and prove nothing about
    // the keyboard focus.
    auto *keys = ui->window->windowHandle();
    QTest::keyClick(keys, Qt::Key_Down); // Share
    QTest::keyClick(keys, Qt::Key_Down); // Delete
    QTest::keyClick(keys, Qt::Key_Down); // round to Share
    QTest::keyClick(keys, Qt::Key_Up);   // Delete
    QTest::keyClick(keys, Qt::Key_Up);   // Share
    EXPECT_EQ(list()->currentIndex().row(), current) << "the arrows moved the menu, not the list";

    // Return chooses the highlighted entry of kim's row, and opens no case.
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return top<ShareCaseWindow>() != nullptr; }));
    // The window must be for kim, whose dots were pressed, although the current row had been set
    // to carter beforehand.
    EXPECT_EQ(top<ShareCaseWindow>()->caseId(), kim);
    EXPECT_FALSE(actions()->rowMenu());
    EXPECT_EQ(router->location(), u"/home/cases"_s);
    // The share window has to be closed before the next menu, as the checks that follow read the
    // topmost route.
    ui->host->topRoute()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));

    // Space chooses too; Escape only closes.
    openRowMenu(kim);
    QTest::keyClick(keys, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return !actions()->rowMenu(); }));
    EXPECT_EQ(ui->host->topRoute(), nullptr);
    openRowMenu(kim);
    // In a freshly opened menu nothing is highlighted yet, so Up starts from the end and lands on
    // Delete, the last entry. The question about deleting below confirms it.
    QTest::keyClick(keys, Qt::Key_Up);
    QTest::keyClick(keys, Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to delete this case?"_s);
    EXPECT_EQ(router->location(), u"/home/cases"_s);
}

// A parameterized suite apart from the one for row menus, because it runs at other widths.
class CasesSearchTest : public test::CasesFixture, public ::testing::WithParamInterface<int> {};

// A search replaces a long list by a short one. If the old scroll offset were kept, the view would
// start somewhere in the middle of the matches.
TEST_P(CasesSearchTest, ASearchTypedIntoAScrolledLongListShowsItsFirstMatchAtTheTop)
{
    auto seed = local::demoSeed();
    local::addGeneratedCases(seed, 10'000);
    // The seed has to be in the service before open() signs in and loads the list; a value that
    // counts as true stops the test here.
    ASSERT_FALSE(service.loadSeed(seed));
    {
        auto *page = open(GetParam());
        // The generated cases come on top of the demo's own, so the count must exceed 10,000 and
        // not merely reach it.
        ASSERT_GT(list()->caseModel()->rowCount(), 10'000);
        // The user drags the scroll bar far down, then types into the search field.
        auto *bar = list()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        // Makes sure the list really is scrolled; with the bar at 0 from the start, the check at
        // the end would hold without any search.
        ASSERT_GT(bar->value(), 0);
        auto *field = page->desktop() ? page->desktop()->filterBar()->searchField()
                                      : page->mobile()->filterBar()->searchField();
        field->setFocus();
        const int before = list()->caseModel()->rowCount();
        QTest::keyClicks(field, u"an"_s);
        ASSERT_TRUE(test::waitUntil([&] {
            const int rows = list()->caseModel()->rowCount();
            // No rows at all would also leave the bar at 0, so the wait wants a list that is
            // shorter than before but not empty.
            return rows > 0 && rows < before;
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->value(), 0);
        // Asks the view which row is drawn in its top left corner, besides the position the bar
        // reports, as the two could disagree after the rows change.
        EXPECT_EQ(list()->indexAt(QPoint(1, 1)).row(), 0) << "the first match is the first row shown";
    }
}

// 1280 covers the desktop form and 470, below the limit of 480, the narrow one.
INSTANTIATE_TEST_SUITE_P(Widths, CasesSearchTest, ::testing::Values(1280, 470));

// A new search lays the rows out at the window's width; a window narrowed after it narrows them with it.
TEST_F(CasesScreenTest, RowsFollowANarrowerWindowAfterTheListChanged)
{
    auto *page = open(1280);
    QTest::keyClicks(page->desktop()->filterBar()->searchField(), u"carter"_s);
    // Narrowing to one row and clearing again makes the list change its rows twice at 1280, which
    // sets up the layout that the resizes below must replace.
    ASSERT_TRUE(test::waitUntil([&] { return visibleIds() == QStringList{carter}; }));
    page->desktop()->filterBar()->searchField()->clear();
    ASSERT_TRUE(test::waitUntil([&] { return visibleIds().size() > 1; }));
    QCoreApplication::processEvents();
    // Narrower, wider, then narrower than before. All three widths stay above 480, so the desktop
    // form and its list remain the same throughout.
    for (const int width : {800, 1280, 700}) {
        ui->window->resize(width, 800);
        // True when no row reaches past the viewport. A viewport 700 wide shows x 0 to 699, so a
        // row whose right is 699 fits and one whose right is 700 does not.
        const auto fits = [&] {
            const int viewport = list()->viewport()->width();
            for (int row = 0; row < list()->model()->rowCount(); ++row)
                if (list()->visualRect(list()->model()->index(row, 0)).right() >= viewport)
                    return false;
            return true;
        };
        EXPECT_TRUE(test::waitUntil(fits)) << "rows wider than the list at " << width << " px";
        // The other side of the same rule: rows must not stay narrow after the window widens. One
        // pixel less than the viewport is tolerated.
        EXPECT_GE(list()->visualRect(list()->model()->index(0, 0)).width(), list()->viewport()->width() - 1)
            << "rows take the list's width at " << width << " px";
    }
}

TEST_F(CasesScreenTest, ClearingEverySourceCountsNoneAndShowsNoCasesFound)
{
    auto *page = open(1280);
    auto *bar = page->desktop()->filterBar();
    // The number counts the sources that are switched on, and both are on at the start.
    EXPECT_EQ(bar->filterText(), u"Filter (2)"_s);
    EXPECT_EQ(bar->filterButton()->toolTip(), u"Filter by Case Source"_s);
    QTest::mouseClick(bar->filterButton(), Qt::LeftButton);
    auto *menu = bar->filterMenu();
    ASSERT_TRUE(menu);
    // The widget is larger than its visible panel by 8 pixels of shadow on each side: 276 less 16
    // gives 260.
    EXPECT_EQ(menu->width() - 2 * 8, CaseSourceFilterMenu::kWidth) << "260 wide, besides its shadow";

    // A tick keeps the menu open and follows the state.
    QTest::mouseClick(menu->checkBox(CaseSource::self), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return bar->filterText() == u"Filter (1)"_s; }));
    // Comparing the pointers shows that the very same menu is still open, not one that was closed
    // and built again.
    EXPECT_EQ(bar->filterMenu(), menu);
    EXPECT_FALSE(menu->checkBox(CaseSource::self)->isChecked());
    EXPECT_TRUE(menu->checkBox(CaseSource::others)->isChecked());
    EXPECT_EQ(visibleIds(), (QStringList{stone, patel}));

    QTest::mouseClick(menu->clearAllButton(), Qt::LeftButton);
    // The menu closes within the click while the count follows through the state, so the first is
    // checked at once and the second is waited for. The old menu pointer is not used from here on.
    EXPECT_FALSE(bar->filterMenu()) << "Clear All closes the menu";
    ASSERT_TRUE(test::waitUntil([&] { return bar->filterText() == u"Filter (0)"_s; }));
    EXPECT_EQ(page->desktop()->content(), CasesScreenDesktop::Content::empty);
    EXPECT_TRUE(page->desktop()->emptyView()->isVisible());
    auto *title = page->desktop()->emptyView()->findChild<QLabel *>(u"CaseListEmptyTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), u"No cases found"_s);
    EXPECT_FALSE(bar->refreshButton()->isEnabled()) << "no pull-to-reload on the empty list";

    QTest::mouseClick(bar->filterButton(), Qt::LeftButton);
    // Read from the bar again, since this press opens a menu after the earlier one was closed.
    ASSERT_TRUE(bar->filterMenu());
    QTest::mouseClick(bar->filterMenu()->selectAllButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return bar->filterText() == u"Filter (2)"_s; }));
    EXPECT_EQ(page->desktop()->content(), CasesScreenDesktop::Content::list);
}

TEST_F(CasesScreenTest, ASearchThatMatchesNothingShowsNoCasesFoundOnTheDesktopOnly)
{
    auto *page = open(1280);
    QTest::keyClicks(page->desktop()->filterBar()->searchField(), u"zz"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return page->desktop()->content() == CasesScreenDesktop::Content::empty; }));
    ui->window->resize(400, 800);
    ASSERT_TRUE(test::waitUntil([&] { return page->isNarrow(); }));
    QTest::keyClicks(page->mobile()->filterBar()->searchField(), u"zz"_s);
    ASSERT_TRUE(test::waitUntil([&] { return list()->caseModel()->rowCount() == 0; }));
    // The narrow form reports its list as content even with no rows in it; the empty view belongs
    // to the desktop form.
    EXPECT_EQ(page->mobile()->content(), CasesScreenMobile::Content::list) << "the narrow list shows no text";
}

TEST_F(CasesScreenTest, AKeptSearchShowsInTheFieldOfANewPageAndOfTheOtherForm)
{
    auto *page = open(1280);
    QTest::keyClicks(page->desktop()->filterBar()->searchField(), u"carter"_s);
    ASSERT_TRUE(test::waitUntil([&] { return visibleIds() == QStringList{carter}; }));

    // Back from a case: the page is built afresh and the state holder still narrows the list.
    delete page;
    // Built from the same context, so the new page meets the state holder that still keeps the
    // search. The field has to be filled from there, or the list would be narrowed by a text
    // nobody sees.
    page = new CasesScreen(context);
    ui->pageLayout->addWidget(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->desktop()->filterBar()->searchField()->text(), u"carter"_s);
    EXPECT_EQ(visibleIds(), QStringList{carter});

    ui->window->resize(400, 800);
    ASSERT_TRUE(test::waitUntil([&] { return page->isNarrow(); }));
    EXPECT_EQ(page->mobile()->filterBar()->searchField()->text(), u"carter"_s);

    // Clearing the field shows every case again.
    page->mobile()->filterBar()->searchField()->clear();
    // All five demo cases are back, which shows that the narrow form's field changes the same kept
    // search that was typed on the desktop.
    ASSERT_TRUE(test::waitUntil([&] { return visibleIds().size() == 5; }));
}

TEST_F(CasesScreenTest, TheHeadersSortAndShowTheArrowOfTheActiveKey)
{
    auto *page = open(1280);
    auto *header = page->desktop()->header();
    using Arrow = SortHeaderButton::Arrow;
    EXPECT_EQ(header->dateButton()->arrow(), Arrow::down) << "latest update first";
    EXPECT_EQ(header->nameButton()->arrow(), Arrow::none);
    // Newest update first. The sheet test below expects exactly the reverse of this order once the
    // date runs upwards.
    EXPECT_EQ(visibleIds(), (QStringList{stone, carter, patel, kim, lopez}));

    QTest::mouseClick(header->nameButton(), Qt::LeftButton);
    // A first press on the name column makes it the active key, ascending; a second one on the
    // same column turns it round.
    ASSERT_TRUE(test::waitUntil([&] { return header->nameButton()->arrow() == Arrow::up; }));
    EXPECT_EQ(header->dateButton()->arrow(), Arrow::none);
    EXPECT_EQ(visibleIds(), (QStringList{kim, stone, carter, lopez, patel}));
    QTest::mouseClick(header->nameButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return header->nameButton()->arrow() == Arrow::down; }));
    QTest::mouseClick(header->dateButton(), Qt::LeftButton);
    // Coming back to the date column keeps its direction of latest first: the press activates the
    // key and does not flip it.
    ASSERT_TRUE(test::waitUntil([&] { return header->dateButton()->arrow() == Arrow::down; }));

    // On a list of one case too, the arrow moves to the pressed column.
    QTest::keyClicks(page->desktop()->filterBar()->searchField(), u"carter"_s);
    ASSERT_TRUE(test::waitUntil([&] { return visibleIds() == QStringList{carter}; }));
    QTest::mouseClick(header->nameButton(), Qt::LeftButton);
    // A single row looks the same in every order, so only the arrow can tell that the key changed.
    // Either direction will do here.
    ASSERT_TRUE(test::waitUntil([&] { return header->nameButton()->arrow() != Arrow::none; }));
    EXPECT_EQ(header->dateButton()->arrow(), Arrow::none);
}

TEST_F(CasesScreenTest, TheNarrowSheetShowsTheActiveKeyAndItsTextFlipsTheDirection)
{
    auto *page = open(400);
    auto *bar = page->mobile()->filterBar();
    EXPECT_TRUE(bar->isFilterFilled());
    EXPECT_EQ(bar->filterButton()->toolTip(), u"Filter"_s);
    QTest::mouseClick(bar->filterButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() != nullptr; }));
    // The sheet sits somewhere inside the content of the route, so it is searched for there; top()
    // would only match the content widget itself.
    auto *sheet = ui->host->topRoute()->content()->findChild<CaseSortSheet *>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ui->host->topRoute()->kind(), OverlayKind::BottomSheet);
    EXPECT_TRUE(sheet->radio(CaseListSortingType::date)->isChecked());
    EXPECT_FALSE(sheet->radio(CaseListSortingType::name)->isChecked());

    // The text of the active key flips its direction; the radio stays on.
    QTest::mouseClick(sheet->text(CaseListSortingType::date), Qt::LeftButton);
    // The state is asked and not the radio, because the radio looks the same for both directions.
    ASSERT_TRUE(test::waitUntil([&] { return caseList()->sorting.dateSortingType == DateSortingType::asc; }));
    EXPECT_TRUE(sheet->radio(CaseListSortingType::date)->isChecked());
    EXPECT_EQ(visibleIds(), (QStringList{lopez, kim, patel, carter, stone}));

    // Pressing the radio that is on changes nothing; the other makes its key active.
    QTest::mouseClick(sheet->radio(CaseListSortingType::date), Qt::LeftButton);
    EXPECT_TRUE(sheet->radio(CaseListSortingType::date)->isChecked());
    QTest::mouseClick(sheet->radio(CaseListSortingType::name), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return sheet->radio(CaseListSortingType::name)->isChecked(); }));
    EXPECT_FALSE(sheet->radio(CaseListSortingType::date)->isChecked());
    EXPECT_EQ(caseList()->sorting.caseListSortingType, CaseListSortingType::name);
    // Each key keeps its own direction while the other is active, so the flip made above survives
    // the change to the name.
    EXPECT_EQ(caseList()->sorting.dateSortingType, DateSortingType::asc)
        << "the date direction is remembered";

    // A chip per source; the filter icon turns light when one is off.
    QTest::mouseClick(sheet->chip(CaseSource::others), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !bar->isFilterFilled(); }));
    // Icons cannot be compared with each other directly, so both are drawn at 24 by 24 and
    // compared pixel by pixel.
    const auto drawn = [](const QIcon &icon) { return icon.pixmap(24, 24).toImage(); };
    EXPECT_TRUE(drawn(bar->filterButton()->icon()) ==
                drawn(outlinedFunnelIcon(kMyLightTheme.color(kMyLightTheme.primary))))
        << "the outlined funnel";
    EXPECT_FALSE(sheet->chip(CaseSource::others)->isChecked());
    // The name order from above still holds; stone and patel, the cases of others, have dropped
    // out of it.
    EXPECT_EQ(visibleIds(), (QStringList{kim, carter, lopez}));
}

TEST_F(CasesScreenTest, BeforeTheFirstStateThePageShowsNothing)
{
    // Does the steps of open() by hand, because open() loads the list and this test needs the page
    // before any load.
    signInAs(local::demoAccount());
    startSignedIn();
    ui = std::make_unique<test::UiTestWindow>(QSize(1280, 800));
    // A second state holder on the session's repositories that has been sent no event yet. Its
    // requests go to the same service and show up in the same journal.
    auto fresh =
        CaseListBloc::create<CaseListBloc>(scope->authRepository(), scope->caseListRepository(), clock);
    auto ctx = makeCasesScreenContext(*scope, *router);
    // Has to happen before the page is built, so that the page watches the fresh holder and not
    // the session's own.
    ctx.caseList = fresh;
    auto *page = new CasesScreen(ctx);
    ui->pageLayout->addWidget(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->desktop()->content(), CasesScreenDesktop::Content::nothing);
    EXPECT_FALSE(page->desktop()->filterBar()->isVisible());

    // F5 is the desktop's pull-to-refresh: an unforced load, dropped within 3 s of the last one.
    fresh->add(case_list::LoadCaseListEvent{});
    ASSERT_TRUE(
        test::waitUntil([&] { return page->desktop()->content() == CasesScreenDesktop::Content::list; }));
    // Counts the list requests in the journal, since a dropped load leaves nothing on the page to
    // tell it from one that ran.
    const auto fetches = [&] { return service.journal().matching(u"users/{uid}/cases"_s).size(); };
    const auto before = fetches();
    // Moves the test's clock instead of waiting. A step of exactly 3 s is already enough for the
    // next load to go through.
    clock->advance(std::chrono::seconds(3));
    QTest::keyClick(ui->window.get(), Qt::Key_F5);
    ASSERT_TRUE(test::waitUntil([&] { return fetches() == before + 1; }));
    ASSERT_TRUE(
        test::waitUntil([&] { return page->desktop()->content() == CasesScreenDesktop::Content::list; }));
    // This holder was made by the test and is not the session's own, so the test closes it itself.
    fresh->close();
}

} // namespace
} // namespace vesparo
