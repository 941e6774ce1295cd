/*
 * Checks the frame around the pages of one case: which tab a route names, how a click on a tab
 * moves the router, what outlives a switch to another case, and how the case's access covers its
 * pages. The route test calls static functions only. The others run in the real window through
 * ContactPageFixture, where start() has to come first, because tabs() and location() use the
 * window without a null check. After a move they wait for its result, since pages fill from the
 * event loop.
 */
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/home/content_area/reports/reports_management.h"
#include "ui/contact/contact_page_fixture.h"

#include <QSignalSpy>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using Tab = CaseDetailShell::Tab;

TEST(CaseDetailShellRoute, TheFourthSegmentNamesTheTab)
{
    // An empty optional stands for a path whose fourth segment is missing or names no tab. In
    // "/home/cases/x/reports/r1" the fourth segment is "reports", so the report id after it
    // changes nothing.
    const struct {
        QString path;
        std::optional<Tab> tab;
    } rows[] = {
        {u"/home/cases/x/documents"_s, Tab::documentsTab},
        {u"/home/cases/x/reports"_s, Tab::reportsTab},
        {u"/home/cases/x/reports/r1"_s, Tab::reportsTab},
        {u"/home/cases/x/contact"_s, Tab::contactTab},
        {u"/home/cases/x"_s, std::nullopt},
        {u"/home/cases/x/settings"_s, std::nullopt},
        {u"/home"_s, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CaseDetailShell::tabForPath(row.path), row.tab) << row.path.toStdString();
    // The labels have to stand in the order of the Tab values, because the tests below use a Tab
    // directly as an index into the tab bar.
    EXPECT_EQ(CaseDetailShell::tabLabels(), (QStringList{u"Documents"_s, u"Reports"_s, u"Contact"_s}));
}

class CaseDetailShellTest : public test::ContactPageFixture {
protected:
    QTabBar *tabs() const { return shell()->tabBar(); }
    // The click goes through the bar's own mouse handling, and the route may follow only later, so
    // callers wait for location() afterwards.
    void pick(Tab tab) { QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(tab).center()); }
};

TEST_F(CaseDetailShellTest, TheTabsFollowTheRouteAndAPickedTabLeadsToItsPage)
{
    start(local::demoAccount(), u"/home/cases/case-carter/contact"_s);
    ASSERT_TRUE(shell());
    // Attached after start(), so the navigation to the first page is not counted.
    QSignalSpy moves(window->router(), &AppRouter::navigated);
    EXPECT_EQ(tabs()->currentIndex(), Tab::contactTab);
    ASSERT_TRUE(waitForEditor());
    // Nothing moves by itself, and picking the tab already shown does nothing (asserting that nothing
    // happens takes a wait).
    pick(Tab::contactTab);
    test::processEventsFor(std::chrono::milliseconds(100));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(location(), u"/home/cases/case-carter/contact"_s);

    pick(Tab::reportsTab);
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/case-carter/reports"_s; }));
    // One pick makes one move: the click on the tab already shown added none, and the switch is
    // not routed twice.
    EXPECT_EQ(moves.count(), 1);

    // An open report stays open when "Reports" is picked again; "Documents" leaves it.
    go(u"/home/cases/case-carter/reports/report-carter-chronology"_s);
    EXPECT_EQ(tabs()->currentIndex(), Tab::reportsTab);
    pick(Tab::reportsTab);
    test::processEventsFor(std::chrono::milliseconds(100));
    EXPECT_EQ(location(), u"/home/cases/case-carter/reports/report-carter-chronology"_s);
    pick(Tab::documentsTab);
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/case-carter/documents"_s; }));
    EXPECT_EQ(tabs()->currentIndex(), Tab::documentsTab);
}

TEST_F(CaseDetailShellTest, ACaseSwitchKeepsTheShellsHoldersAndLeavingDropsThem)
{
    start(local::demoAccount(), u"/home/cases/case-carter/contact"_s);
    ASSERT_TRUE(waitForEditor());
    // A QPointer turns null when its object is destroyed, and a weak_ptr does not keep the holder
    // alive, so the test can watch these lifetimes without prolonging them.
    QPointer<CaseDetailShell> first = shell();
    const std::weak_ptr<ContactInfoBloc> firstHolder = first->contactInfoBloc();
    QPointer<ContactManagement> firstPage = page();
    EXPECT_EQ(client()->firstName()->text(), u"John"_s);

    // While the other case loads, the page never shows this case's values under its id.
    bool showedOtherCase = false;
    // Connected before the move, so that the state changes during the load are looked at too. An
    // editor showing a first name other than Maria would be Carter's sheet under the new case's
    // id.
    QObject::connect(first->contactInfoBloc().get(), &BlocBase::stateChanged, page(), [&] {
        if (page()->view() == ContactManagement::View::editor && client()->firstName()->text() != u"Maria"_s)
            showedOtherCase = true;
    });
    go(u"/home/cases/case-lopez/contact"_s);
    // Checked right after go(), without a wait: the page has the new id at once, so the editor
    // must be gone before the new values arrive.
    EXPECT_NE(page()->view(), ContactManagement::View::editor);
    EXPECT_EQ(shell(), first.data());
    EXPECT_EQ(shell()->contactInfoBloc(), firstHolder.lock());
    EXPECT_EQ(page(), firstPage.data()) << "the page stays with its view state";
    EXPECT_EQ(page()->caseId(), u"case-lopez"_s);
    ASSERT_TRUE(waitForEditor());
    EXPECT_EQ(client()->firstName()->text(), u"Maria"_s);
    EXPECT_FALSE(showedOtherCase);
    EXPECT_EQ(shell()->caseId(), u"case-lopez"_s);

    // Leaving the case pages closes the holders; coming back makes new ones.
    go(u"/home/cases"_s);
    ASSERT_TRUE(test::waitUntil([&] { return first.isNull(); }));
    // Either outcome will do: the holder is freed, or something still refers to it but it has been
    // closed. expired() is asked first so that a null lock() is not dereferenced.
    EXPECT_TRUE(firstHolder.expired() || firstHolder.lock()->isClosed());
    go(u"/home/cases/case-carter/contact"_s);
    ASSERT_TRUE(shell());
    // If the old holder is gone, lock() gives null and this shows only that the shell has a
    // holder; otherwise it shows that the new one is a different object.
    EXPECT_NE(shell()->contactInfoBloc(), firstHolder.lock());
    ASSERT_TRUE(waitForEditor());
    EXPECT_EQ(client()->firstName()->text(), u"John"_s);
}

TEST_F(CaseDetailShellTest, TheReportPagesStayAcrossCasesAndReports)
{
    start(local::demoAccount(), u"/home/cases/case-carter/reports"_s);
    const auto reportsPage = [&] { return window->routerView()->findChild<ReportsManagement *>(); };
    // Gives an empty list while there is no page yet, so the waits can poll it from the start.
    const auto shownNames = [&] {
        QStringList names;
        if (auto *page = reportsPage()) {
            for (const auto &report : page->listView()->model()->allReports())
                names << report.name;
        }
        return names;
    };
    ASSERT_TRUE(test::waitUntil([&] { return shownNames() == QStringList{u"Medical Chronology"_s}; }));
    QPointer<ReportsManagement> list = reportsPage();

    go(u"/home/cases/case-stone/reports"_s);
    // The whole list is compared, so a report of Carter's left beside Stone's would keep this wait
    // from succeeding.
    ASSERT_TRUE(test::waitUntil([&] { return shownNames() == QStringList{u"Personal Injury Summary"_s}; }));
    EXPECT_EQ(reportsPage(), list.data()) << "the list follows the case";

    go(u"/home/cases/case-carter/reports/report-carter-chronology"_s);
    const auto detail = [&] { return window->routerView()->findChild<ReportDetailView *>(); };
    ASSERT_TRUE(test::waitUntil(
        [&] { return detail() && detail()->titleLabel()->text() == u"Medical Chronology"_s; }));
    QPointer<ReportDetailView> view = detail();
    go(u"/home/cases/case-stone/reports/report-stone-summary"_s);
    ASSERT_TRUE(test::waitUntil(
        [&] { return detail() && detail()->titleLabel()->text() == u"Personal Injury Summary"_s; }));
    EXPECT_EQ(detail(), view.data()) << "the report page follows the case and the report";
}

TEST_F(CaseDetailShellTest, EveryCasePageIsGuardedByTheCasesAccess)
{
    // The demo user holds Emma Stone's case with documents write, reports read and contact none.
    start(local::demoAccount(), u"/home/cases/case-stone/contact"_s);
    // The cast gives null while the routed page is not a shield, hence the null test before
    // isReady() in the waits.
    const auto shieldOf = [&] { return qobject_cast<PageAccessShield *>(window->routerView()->page()); };
    ASSERT_TRUE(test::waitUntil([&] { return shieldOf() && shieldOf()->isReady(); }));
    EXPECT_EQ(shieldOf()->accessType(), AccessType::none);
    // Without access the shield shows its notice in place of the page; with read or write, as in
    // the loop below, it shows the page it wraps.
    EXPECT_EQ(shieldOf()->current(), shieldOf()->notice());
    EXPECT_EQ(shell()->tabBar()->count(), 3) << "the tabs show whatever the access";

    const struct {
        QString page;
        AccessType access;
    } pages[] = {{u"documents"_s, AccessType::write},
                 {u"reports"_s, AccessType::read},
                 {u"reports/report-stone-summary"_s, AccessType::read}};
    for (const auto &p : pages) {
        go(u"/home/cases/case-stone/"_s + p.page);
        ASSERT_TRUE(test::waitUntil([&] { return shieldOf() && shieldOf()->isReady(); }));
        EXPECT_EQ(shieldOf()->accessType(), p.access) << p.page.toStdString();
        EXPECT_EQ(shieldOf()->current(), shieldOf()->child()) << p.page.toStdString();
    }
}

} // namespace
} // namespace vesparo
