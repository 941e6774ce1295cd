/*
 * Drives the reports tab through its real widgets over the demo service and checks what the user
 * would see. A test signs in, opens the tab for a seeded case and then acts by mouse, by window
 * size or by adding bloc events. Effects that arrive through the event loop are awaited with
 * waitUntil, while effects of a direct call are read at once. Paths the screen asks for land in
 * `navigated`, and `buildWindow` takes the place of the real wizard.
 */
#include "reports_ui_fixture.h"

#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/overlay/overlay_route.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace reports;
using test::processEventsFor;
using test::waitUntil;

// The tests that submit send this same request. Whether it is queued or refused for lack of
// credits depends on the signed-in account, the opened case and the credits in the store.
CreateReportRequest request()
{
    return {std::nullopt, {u"file-er-visit"_s}, u"R"_s, u"medical_report"_s, u"Chronology"_s};
}

class ReportsManagementTest : public test::ReportsUiFixture {};

TEST_F(ReportsManagementTest, ShowsTheCasesReportsAndSearchesThemAtBothWidths)
{
    signInAs(local::demoAccount());
    openReportsTab(u"case-carter"_s);
    auto *list = screen->listView();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(list->header()->isVisible());
    EXPECT_EQ(list->searchField()->placeholderText(), u"Search report by name..."_s);
    shoot(u"reports_tab_1280"_s);

    // The three queries cover a hit, a miss and blanks only. Blanks count as no filter, so the row
    // comes back.
    list->searchField()->setText(u"CHRONO"_s);
    EXPECT_EQ(list->model()->rowCount(), 1);
    list->searchField()->setText(u"zzz"_s);
    EXPECT_TRUE(list->noMatchLabel()->isVisible());
    list->searchField()->setText(u"   "_s);
    EXPECT_EQ(list->model()->rowCount(), 1);

    // A ready, rebuildable report opens its detail route by its own case id.
    const auto rect = list->listView()->visualRect(list->model()->index(0));
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // list view itself.
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(navigated, QStringList{u"/home/cases/case-carter/reports/report-carter-chronology"_s});

    // 599 px is narrow and 800 px is wide. The switch is awaited because the layout may follow a
    // resize only through the event loop.
    window->window->resize(599, 800);
    EXPECT_TRUE(waitUntil([&] { return list->isNarrow(); }));
    EXPECT_FALSE(list->header()->isVisible());
    EXPECT_EQ(list->searchField()->placeholderText(), u"Search by name..."_s);
    window->window->resize(800, 800);
    EXPECT_TRUE(waitUntil([&] { return !list->isNarrow(); }));
    shoot(u"reports_tab_800"_s);
}

TEST_F(ReportsManagementTest, AnEmptyCaseOffersBuildingItsFirstReport)
{
    signInAs(local::demoAccount());
    openReportsTab(u"case-lopez"_s);
    auto *list = screen->listView();
    EXPECT_FALSE(list->searchBar()->isVisible());
    EXPECT_TRUE(list->buildNewReportButton()->isVisible());
    shoot(u"reports_empty_1280"_s);
    window->window->resize(800, 700);
    shoot(u"reports_empty_800"_s);

    bool opened = false;
    // This can be set after the tab is open, because the fixture's callback reads `buildWindow`
    // when it is called and not when the screen is made.
    buildWindow = [&]() -> QWidget * {
        opened = true;
        return new QWidget;
    };
    QTest::mouseClick(list->buildNewReportButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(screen->buildReportRoute());
}

// The build-report request can arrive while the tab is built but not yet on screen (another page still
// showing, or the access check not yet passed): the wizard opens when the tab appears, once.
TEST_F(ReportsManagementTest, ABuildRequestMadeWhileHiddenOpensTheWizardWhenShown)
{
    signInAs(local::demoAccount());
    // Must come before openReportsTab, which copies the pointer into the services the screen is
    // constructed with.
    ui = UIBloc::create<UIBloc>(std::make_shared<UiRepository>(preferences, clock));
    openReportsTab(u"case-carter"_s);
    int opened = 0;
    buildWindow = [&]() -> QWidget * {
        ++opened;
        return new QWidget;
    };
    screen->hide();
    ui->add(ui::MarkShowBuildReportWindowEvent{});
    // Without this wait the zero below would prove nothing: the event might simply not have been
    // handled yet.
    ASSERT_TRUE(waitUntil([&] { return ui->flags().showBuildReportWindow; }));
    EXPECT_EQ(opened, 0);
    // No wait follows, so the wizard has to open within the show itself.
    screen->show();
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(screen->buildReportRoute());
    // A second showing must not open another wizard over the first, so the count stays at 1.
    screen->hide();
    screen->show();
    EXPECT_EQ(opened, 1);
    // Leaving the wizard has to lower the flag, or the request would outlive the window it opened.
    screen->buildReportRoute()->pop();
    EXPECT_TRUE(waitUntil([&] { return !ui->flags().showBuildReportWindow; }));
}

TEST_F(ReportsManagementTest, ASubmissionShowsItsSnackBarAndTheQueuedReport)
{
    signInAs(local::demoAccount());
    openReportsTab(u"case-carter"_s);
    reports->add(CreateReportEvent{request()});
    // The case starts with one report, so the submission makes two, and the new one stands at
    // index 1.
    EXPECT_TRUE(waitUntil([&] { return screen->listView()->model()->rowCount() == 2; }));
    ASSERT_TRUE(window->host->currentSnackBar());
    EXPECT_EQ(screen->listView()->model()->reportAt(1).status, u"queue"_s);
}

TEST_F(ReportsManagementTest, NotEnoughCreditsTellsTheOwnerToUpgradeAndGoesToTheSubscription)
{
    signInAs(local::demoAccount());
    openReportsTab(u"case-kim"_s); // a case of no organization: no credits at all
    // The owner test reads the selected case even when a search hides it.
    caseList->add(case_list::SearchTextEvent{u"nothing matches this"_s});
    // The request is the one that is queued for case-carter; only the opened case makes it fail
    // here.
    reports->add(CreateReportEvent{request()});
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }));
    EXPECT_EQ(notice()->title(), u"Not Enough Credits"_s);
    EXPECT_EQ(notice()->message(), u"Please upgrade your subscription plan to get more."_s);
    shoot(u"reports_not_enough_credits"_s);
    QTest::mouseClick(notice()->okButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return navigated.contains(u"/home/subscription"_s); }));
}

TEST_F(ReportsManagementTest, NotEnoughCreditsTellsAShareeToAskTheAdmin)
{
    // Emptying each billing account makes the refusal independent of which one pays. It is done
    // before signing in, so whatever the session loads already sees zero credits.
    for (auto &account : service.store().data().billingAccounts)
        account.availableCredits = 0;
    signInAs(local::secondAccount());
    openReportsTab(u"case-lopez"_s); // shared through a group with report write access
    reports->add(CreateReportEvent{request()});
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }));
    EXPECT_EQ(notice()->message(), u"Please contact the admin of the organization."_s);
    QTest::mouseClick(notice()->okButton(), Qt::LeftButton);
    // The same button leads the owner to the subscription, so a late navigation needs time to turn
    // up before the list is called empty.
    processEventsFor(std::chrono::milliseconds(100)); // asserts that nothing happens
    EXPECT_TRUE(navigated.isEmpty());
}

} // namespace
} // namespace vesparo
