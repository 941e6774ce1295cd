// The report page through the real window: the route opens it inside the case shell's Reports tab, the
// user moves between sections, adds, edits, deletes and re-orders them, follows a citation to its page in
// the source file, and goes back to the report list.
#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/components/source_file_viewer/source_page_list.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "support/screenshots.h"
#include "ui/contact/contact_page_fixture.h"
#include "utils/focus_ring.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Drives the page mostly with real mouse and key events and judges it from two sides: what the
// page shows and what the local service has stored. The helpers look both up again at each call,
// so a wait can poll them until a step has settled. The long test is one chain in which the later
// steps rely on the section order the earlier ones left, so a step can't be moved or dropped
// alone. The second test walks the keyboard focus round the window and checks the painted pixels
// of the ring.
const QString kReportPage = u"/home/cases/case-carter/reports/report-carter-chronology"_s;

class ReportDetailRoadTest : public test::ContactPageFixture {
protected:
    // Looked up at each call and null while no report is open, so no caller keeps a pointer to a
    // page that navigation has replaced.
    ReportDetailView *view() const
    {
        return window && window->routerView() ? window->routerView()->findChild<ReportDetailView *>()
                                              : nullptr;
    }
    // The report shown and nothing left to do.
    bool shown() const
    {
        auto *v = view();
        return v && v->isVisible() && v->stack()->currentIndex() == 1 && v->contentSection()->section() &&
               v->contentSection()->markdownView()->isVisible();
    }
    // Read from the service's records, not from the page, so a match proves that a change was
    // saved. An unknown report gives an empty list, on which first() and last() must not be
    // called.
    QStringList storedHeaders()
    {
        for (const auto &r : service.store().data().reports) {
            if (r.id == u"report-carter-chronology"_s) {
                QStringList out;
                for (const auto &s : r.sections)
                    out << s.header;
                return out;
            }
        }
        return {};
    }
    // Empty while there is no page or no selected section, which lets a wait call it before the
    // report has loaded.
    QString shownHeader() const
    {
        return view() && view()->contentSection()->section() ? view()->contentSection()->section()->header
                                                             : QString();
    }
    void clickLink(const QString &text)
    {
        auto *markdown = view()->contentSection()->markdownView();
        // The click point is computed from the layout, so a page still moving would make it stale.
        ASSERT_TRUE(test::waitForAnimations(window.get()));
        const int at = int(markdown->document()->toPlainText().indexOf(text));
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(markdown->document());
        // Aims at the middle of the text, away from the link's edges: "ER p.3" has 6 characters,
        // so the cursor goes 3 past its start.
        cursor.setPosition(at + int(text.size() / 2));
        const QPoint point = markdown->cursorRect(cursor).center();
        // cursorRect, anchorAt and the click all use viewport coordinates. Checking for an anchor
        // first makes plain text fail here, not as a later wait that times out.
        ASSERT_FALSE(markdown->anchorAt(point).isEmpty()) << text.toStdString();
        QTest::mouseClick(markdown->viewport(), Qt::LeftButton, {}, point);
    }
    void shoot(const QString &name) { test::saveScreenshot(window.get(), name); }
};

TEST_F(ReportDetailRoadTest, ReadsEditsAndReordersAReportAndFollowsACitation)
{
    start(local::demoAccount(), kReportPage);
    ASSERT_TRUE(test::waitUntil([&] { return shown() && shownHeader() == u"Summary"_s; }));
    ASSERT_TRUE(shell());
    EXPECT_EQ(shell()->tabBar()->currentIndex(), CaseDetailShell::reportsTab);
    EXPECT_EQ(view()->titleLabel()->text(), u"Medical Chronology"_s);
    shoot(u"report_detail_1280"_s);

    // Next, then a row of the list.
    QTest::mouseClick(view()->nextLink(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Treatment Timeline"_s; }));
    auto *list = view()->sectionList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->sectionModel()->index(0)).center());
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Summary"_s; }));

    // Add.
    QTest::keyClicks(view()->newSectionInput(), u"Costs"_s);
    QTest::mouseClick(view()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Costs"_s; }));
    EXPECT_EQ(storedHeaders().last(), u"Costs"_s);

    // Edit in the plain editor.
    const QRect costsRow = list->visualRect(list->sectionModel()->index(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      ReportSectionItemDelegate::editRect(costsRow).center());
    SectionEditSheet *sheet = nullptr;
    // Waits for the editor as well as the sheet, because the next lines use the editor at once.
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = topDialog<SectionEditSheet>();
        return sheet && sheet->isEditorShown();
    }));
    // With everything selected, the paste replaces the section's text and does not add to it.
    sheet->editing()->editor()->selectAll();
    sheet->editing()->pasteMarkdown(u"| Item | Amount |\n|---|---|\n| ER | $1,200 |"_s);
    shoot(u"report_detail_edit_sheet_1280"_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !topDialog<SectionEditSheet>(); }));
    EXPECT_TRUE(view()->contentSection()->markdownView()->document()->toPlainText().contains(u"$1,200"_s));

    // Delete it again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      ReportSectionItemDelegate::deleteRect(costsRow).center());
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<WarningDialog>() != nullptr; }));
    QTest::mouseClick(topDialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    // Waits for both sides: the service is back to three sections, and the page has moved from the
    // deleted one to the last that remains.
    ASSERT_TRUE(
        test::waitUntil([&] { return storedHeaders().size() == 3 && shownHeader() == u"Providers"_s; }));

    // Reorder: the last section to the top.
    QTest::mouseClick(view()->reorderButton(), Qt::LeftButton);
    // The drag starts from a row's handle, so reordering has to be on before the press.
    ASSERT_TRUE(test::waitUntil([&] { return view()->reorderSaveButton()->isVisible(); }));
    const QRect last = list->visualRect(list->sectionModel()->index(2));
    // Just inside the top of the first row, so that the drop falls before it and not after.
    const QPoint top = list->visualRect(list->sectionModel()->index(0)).topLeft() + QPoint(20, 5);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                      ReportSectionItemDelegate::handleRect(last).center());
    QTest::mouseMove(list->viewport(), top);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, top);
    shoot(u"report_detail_reorder_1280"_s);
    QTest::mouseClick(view()->reorderSaveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil(
        [&] { return storedHeaders().first() == u"Providers"_s && view()->reorderButton()->isVisible(); }));

    // A citation lands on its page in the source viewer.
    view()->chooseSection(1);
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Summary"_s; }));
    clickLink(u"ER p.3"_s);
    // The panel, the file and the page are tested in one wait, with the file checked for null
    // before its id is read.
    ASSERT_TRUE(test::waitUntil([&] {
        return view()->sourcePanel()->isVisible() && view()->sourceViewer()->file() &&
               view()->sourceViewer()->file()->id == u"file-er-visit"_s &&
               view()->sourceViewer()->currentPage() == 3;
    }));
    shoot(u"report_detail_source_1280"_s);

    // A click beside the pages gives them the keys, and Page Down moves through them.
    SourcePageList *pages = view()->sourceViewer()->pageList();
    const int before = pages->verticalScrollBar()->value();
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, QPoint(3, pages->viewport()->height() / 2));
    ASSERT_TRUE(test::waitUntil([&] { return pages->hasFocus(); }));
    // Sent to the window, not to the list, so the key reaches the pages only if the click really
    // gave them the focus.
    QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
    EXPECT_GT(pages->verticalScrollBar()->value(), before);

    // At 800 wide the list stays, the source file opens in a sheet.
    window->resize(800, 800);
    ASSERT_TRUE(test::waitUntil([&] { return !view()->sourcePanel()->isVisible(); }));
    EXPECT_TRUE(view()->sectionPanel()->isVisible());
    shoot(u"report_detail_800"_s);

    // Back to the report list.
    QTest::mouseClick(view()->findChild<QToolButton *>(u"backButton"_s), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/case-carter/reports"_s; }));
}

// In a narrow window the case's tab bar and the report's text reach the window's edges: the ring the
// keyboard brings to each control of the page is drawn whole, every side of it inside the window.
TEST_F(ReportDetailRoadTest, FocusRingsStayWholeInsideANarrowWindow)
{
    start(local::demoAccount(), kReportPage, 470);
    ASSERT_TRUE(test::waitUntil([&] { return shown(); }));
    const QColor ringColour = kMyLightTheme.color(kMyLightTheme.primary);
    QList<QWidget *> stops;
    // Round the window once (the report's text takes a Tab for each of its links).
    for (int key = 0; key < 80; ++key) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // Being back at the first stop ends the round. The same widget twice running does not,
        // unless it is that first one.
        if (!focus || (!stops.isEmpty() && focus == stops.first()))
            break;
        // A widget is listed once, but its ring is checked at each Tab that shows one.
        if (!stops.contains(focus))
            stops << focus;
        QWidget *ring = FocusRing::shownRing();
        if (!ring)
            continue;
        SCOPED_TRACE(std::string(focus->metaObject()->className()) + ' ' + focus->objectName().toStdString());
        const QRect around(ring->mapTo(window.get(), QPoint(0, 0)), ring->size());
        EXPECT_TRUE(window->rect().contains(around));
        // Lets pending layout and painting finish, so the grab shows the ring where it was
        // measured.
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        // The middle of each side, one pixel in. A ring at (10, 20) sized 100 by 30 is probed at
        // (11, 34), (108, 34), (59, 21) and (59, 48). These match the grab's pixels at a device
        // pixel ratio of 1.
        for (const QPoint side :
             {QPoint(around.left() + 1, around.center().y()), QPoint(around.right() - 1, around.center().y()),
              QPoint(around.center().x(), around.top() + 1),
              QPoint(around.center().x(), around.bottom() - 1)}) {
            // The bounds are tested first, since reading a pixel outside the image is not valid.
            EXPECT_TRUE(shot.rect().contains(side) && QColor(shot.pixel(side)) == ringColour)
                << "no ring at " << side.x() << "," << side.y();
        }
    }
    const auto reached = [&](const char *name) {
        return std::any_of(stops.cbegin(), stops.cend(),
                           [&](const QWidget *w) { return w->objectName() == QLatin1String(name); });
    };
    // The controls flush with the window's edges were among them.
    EXPECT_TRUE(reached("caseTabs"));
    EXPECT_TRUE(reached("sectionMarkdown"));
    EXPECT_TRUE(reached("backButton"));
}

} // namespace
} // namespace vesparo
