/*
 * Drives the report view with mouse and key events and compares what it shows with the bloc state
 * and the stored report. Actions finish asynchronously, so a test waits for a condition before
 * checking its result; where nothing may happen, it lets events run for 50 ms and then checks that
 * nothing changed. Tests that need special text write it into the store before the report is
 * opened, and failures come from faults injected into the service. The last test needs no window
 * and checks how long text is cut into parts.
 */
#include "documents/document_store.h"
#include "ui/report_detail/report_detail_ui_fixture.h"

#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace vesparo {
namespace {

using namespace report_detail;

class ReportDetailViewTest : public test::ReportDetailUiFixture {
protected:
    void openChronology(int width = 1280)
    {
        // The account is fixed and only the width varies, because the width decides whether the
        // section list and the side panel have room.
        signInAs(local::demoAccount());
        open(kCarter, kChronology, {width, 800});
    }
    QRect rowRect(int row) const
    {
        // The rectangle is in the viewport's coordinates, which is why clicks and moves built from
        // it go to the viewport and not to the list.
        auto *list = view->sectionList();
        return list->visualRect(list->sectionModel()->index(row));
    }
    void clickRow(int row, QPoint at = {})
    {
        // A null point stands for the middle of the row. QPoint(0, 0) is null too, so the
        // viewport's very corner cannot be asked for.
        const QRect rect = rowRect(row);
        QTest::mouseClick(view->sectionList()->viewport(), Qt::LeftButton, {},
                          at.isNull() ? rect.center() : at);
    }
    // Gives -1 when no section is selected. It reads the loaded state unchecked, so waits write
    // idle() && selected() == n, where idle() has already ruled out a null state.
    int selected() const { return loaded()->selectedSectionIndex.value_or(-1); }

    // Clicks the middle of the first link in the shown section whose text is `text`.
    void clickLink(const QString &text)
    {
        auto *markdown = view->contentSection()->markdownView();
        // A layout still in motion would shift the link between measuring its place and clicking
        // it.
        ASSERT_TRUE(test::waitForAnimations(window->window.get()));
        // This finds the first occurrence, link or not, so the text passed in should occur first
        // as a link.
        const int at = int(markdown->document()->toPlainText().indexOf(text));
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(markdown->document());
        // Aims between the link's middle characters, away from its edges: for "ER p.3", six
        // characters long, the cursor goes three past the start.
        cursor.setPosition(at + int(text.size() / 2));
        markdown->setTextCursor(cursor);
        markdown->ensureCursorVisible();
        // Measured after the scroll, since cursorRect is relative to the viewport and changes as
        // the text moves.
        const QPoint point = markdown->cursorRect(cursor).center();
        // Stops the test when the point is not on a link; otherwise the click would do nothing and
        // a later wait would time out without saying why.
        ASSERT_FALSE(markdown->anchorAt(point).isEmpty()) << text.toStdString();
        QTest::mouseClick(markdown->viewport(), Qt::LeftButton, {}, point);
    }
    bool sourceOpenAt(const QString &fileId, int page) const
    {
        const auto *s = loaded();
        // File and page are compared together, so a click that opens the right file at the wrong
        // page does not pass.
        return s && s->sourceFile && s->sourceFile->id == fileId && s->sourceFilePage == page &&
               bloc->isIdle();
    }
};

TEST_F(ReportDetailViewTest, ShowsTheReportWithItsFirstSectionAndMovesBetweenSections)
{
    openChronology();
    EXPECT_EQ(view->titleLabel()->text(), u"Medical Chronology"_s);
    EXPECT_TRUE(view->sectionPanel()->isVisible());
    EXPECT_EQ(view->sectionList()->sectionModel()->rowCount(), 3);
    ASSERT_TRUE(view->contentSection()->section());
    EXPECT_EQ(view->contentSection()->section()->header, u"Summary"_s);
    EXPECT_FALSE(view->previousLink()->isVisible()) << "the first section has no previous one";
    EXPECT_TRUE(view->nextLink()->isVisible());
    EXPECT_EQ(view->nextLink()->text(), u"Treatment Timeline"_s);
    // The list's head: chat, then (export), then reorder.
    const auto xOf = [&](QWidget *w) { return w->mapTo(view, QPoint(0, 0)).x(); };
    // Position is only compared once both buttons are visible, since a hidden widget's place says
    // nothing about the order the user sees.
    ASSERT_TRUE(view->chatToggle()->isVisible() && view->reorderButton()->isVisible());
    EXPECT_LT(xOf(view->chatToggle()), xOf(view->reorderButton()));

    QTest::mouseClick(view->nextLink(), Qt::LeftButton);
    // Waiting for idle as well as the index means the section's events have finished before the
    // next click.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 1; }));
    clickRow(2);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 2; }));
    EXPECT_FALSE(view->nextLink()->isVisible()) << "the last section has no next one";
    EXPECT_EQ(view->previousLink()->text(), u"Treatment Timeline"_s);
    // The section being rebuilt: its notice, and no edit or delete on its row.
    EXPECT_TRUE(view->contentSection()->isPendingShown());
    // The delegate decides whether a row shows its edit and delete buttons. Row 2 is selected but
    // being rebuilt, so it shows none; row 0 gets them once the pointer is over it.
    auto *delegate = view->sectionList()->sectionDelegate();
    EXPECT_FALSE(delegate->actionsShownFor(view->sectionList()->sectionModel()->index(2)));
    EXPECT_TRUE(delegate->actionsShownFor(view->sectionList()->sectionModel()->index(0)) == false)
        << "not selected and not hovered";
    // From elsewhere first: a move to where the pointer already is sends nothing.
    QTest::mouseMove(view->sectionList()->viewport(), rowRect(1).center());
    QTest::mouseMove(view->sectionList()->viewport(), rowRect(0).center());
    EXPECT_TRUE(test::waitUntil(
        [&] { return delegate->actionsShownFor(view->sectionList()->sectionModel()->index(0)); }));
}

TEST_F(ReportDetailViewTest, TheSectionListNeedsSixHundredPixels)
{
    // 599 is one pixel under the limit and 600 is the first width with the list, so the pair pins
    // the bound exactly.
    openChronology(599);
    EXPECT_FALSE(view->sectionPanel()->isVisible());
    EXPECT_TRUE(view->nextLink()->isVisible()) << "reached through previous and next";
    // The open view is resized, not reopened, so this also checks that the list appears while the
    // report is shown.
    window->window->resize(600, 800);
    EXPECT_TRUE(test::waitUntil([&] { return view->sectionPanel()->isVisible(); }));
}

TEST_F(ReportDetailViewTest, TheRebuildingNoticeStaysClearOfTheActionBar)
{
    openChronology(470);
    // The last section is being rebuilt; reach it through the next links, which every width has.
    for (int i = 0; i < 2; ++i) {
        // At 470 pixels the section list is hidden, so there is no row to click. The first pass
        // goes to section 1 and the second to section 2.
        QTest::mouseClick(view->nextLink(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == i + 1; }));
    }
    ASSERT_TRUE(test::waitUntil([&] { return view->contentSection()->isPendingShown(); }));
    QLabel *notice = nullptr;
    // The notice holds several widgets; the label is picked by its exact text, and the assertion
    // after the loop fails if that text is gone.
    for (auto *label : view->contentSection()->pendingNotice()->findChildren<QLabel *>())
        if (label->text() == u"Rebuilding Section..."_s)
            notice = label;
    ASSERT_TRUE(notice);
    // 470 is laid out without the section list, 800 and 1280 with it, so the notice is checked in
    // both arrangements.
    for (const int width : {470, 800, 1280}) {
        SCOPED_TRACE(width);
        window->window->resize(width, 800);
        // Handling the resize can post further layout events, and the second round gives those a
        // turn before anything is measured.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto *top = window->window.get();
        // The label and the bar have different parents, so both are mapped to the window;
        // intersects means nothing across two coordinate systems.
        const QRect noticeRect(notice->mapTo(top, QPoint(0, 0)), notice->size());
        const QRect barRect(view->actionBar()->mapTo(top, QPoint(0, 0)), view->actionBar()->size());
        ASSERT_TRUE(view->actionBar()->isVisible());
        EXPECT_FALSE(noticeRect.intersects(barRect))
            << noticeRect.x() << "+" << noticeRect.width() << " / " << barRect.x();
        // The whole text shows, on one or more lines.
        EXPECT_GE(noticeRect.height(), notice->heightForWidth(notice->width()));
    }
}

TEST_F(ReportDetailViewTest, CopiesAtOnceUpToTwoHundredThousandCharactersAndAsksAbove)
{
    // Signs in and opens separately, because the long texts must be in the store before the view
    // loads the report.
    signInAs(local::demoAccount());
    const QString viewer = AppConfig::instance().documentViewerUrl();
    const QString link = u"[p1]("_s + viewer + u"file-mri/1#file_id=file-mri&file_name=MRI.pdf&page=1)"_s;
    // One paragraph of words to the exact length.
    const auto filled = [&](qsizetype size, QChar letter) {
        // The link comes first and the filler is added one character at a time, so the text ends
        // at exactly the size asked for. Every index that leaves 5 when divided by 6 becomes a
        // space, which lets the paragraph wrap.
        QString text = link;
        text.reserve(size);
        while (text.size() < size)
            text += text.size() % 6 == 5 ? QChar(u' ') : letter;
        return text;
    };
    // The two sizes sit on either side of the limit: 200000 is copied at once and 200001 brings up
    // the question.
    storedReport().sections[0].markdown = filled(200000, u'a');
    storedReport().sections[1].markdown = filled(200001, u'b');
    open(kCarter, kChronology);

    // Emptied first, so text left by an earlier copy cannot satisfy the checks below.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(view->actionBar()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return snackText() == u"The message is copied to clipboard"_s; }));
    EXPECT_FALSE(topDialog<WarningDialog>());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        u"[p1](file_id:file-mri, file_name:MRI.pdf, page:1)"_s));

    view->chooseSection(1);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 1; }));
    // Emptied again, because the first section's text is still there and would hide whether No
    // really copied nothing.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(view->actionBar()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<WarningDialog>() != nullptr; }));
    // The count is of the text before its links are shortened.
    EXPECT_TRUE(topDialog<WarningDialog>()->message().startsWith(
        u"You're about to copy content with 200001 characters. \n"_s));
    QTest::mouseClick(topDialog<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !topDialog<WarningDialog>(); }));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    QTest::mouseClick(view->actionBar()->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<WarningDialog>() != nullptr; }));
    QTest::mouseClick(topDialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
    // The link is replaced by its short form, [p1](file_id:file-mri, file_name:MRI.pdf, page:1),
    // which is 49 characters long. The rest of the 200001 characters is copied as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 200001 - link.size() + 49);
}

TEST_F(ReportDetailViewTest, ANewHeaderIsCheckedOnSubmissionAndAddedSectionsAreSelected)
{
    openChronology();
    struct Case {
        QString typed;
        QString error;
    };
    // Spaces around the header are dropped before both checks: three spaces count as empty, and "
    // Providers " collides with the existing "Providers".
    const Case refused[] = {
        {u""_s, u"Required"_s},
        {u"   "_s, u"Required"_s},
        {u"Summary"_s, u"Header exists, please try a different header."_s},
        {u"  Providers "_s, u"Header exists, please try a different header."_s},
    };
    for (const auto &c : refused) {
        view->newSectionInput()->setText(c.typed);
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        EXPECT_TRUE(view->newSectionError()->isVisible()) << c.typed.toStdString();
        // The error line stays visible from one case to the next, so its text is compared too;
        // visibility alone would pass on an old message.
        EXPECT_EQ(view->newSectionError()->text(), c.error) << c.typed.toStdString();
    }
    test::processEventsFor(std::chrono::milliseconds(50)); // asserting nothing was sent
    EXPECT_EQ(storedHeaders().size(), 3);

    // Another letter case is another header; Enter adds it too.
    view->newSectionInput()->setText(u" summary "_s);
    QTest::keyClick(view->newSectionInput(), Qt::Key_Return);
    // The new section goes after the three existing ones, so its index is 3.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 3; }));
    EXPECT_FALSE(view->newSectionError()->isVisible());
    EXPECT_TRUE(view->newSectionInput()->text().isEmpty());
    EXPECT_EQ(storedHeaders().last(), u"summary"_s);
    // A new section is stored with its trimmed header as the title line and a filler text below
    // it.
    EXPECT_EQ(storedReport().sections.last().markdown, u"# summary\n\nNew section content"_s);
    EXPECT_EQ(view->contentSection()->section()->header, u"summary"_s);
    // The report was announced as changed exactly once, for the section added; neither loading nor
    // the four refused headers announced anything.
    EXPECT_EQ(changed, QStringList{kChronology});
}

TEST_F(ReportDetailViewTest, TheEditSheetClosesOnlyOnceTheSaveHasFinishedAndKeepsTheTextOnFailure)
{
    openChronology();
    view->editSection(0);
    // The route and the bloc's editing state are set by different parts, so both are awaited
    // before the sheet is used.
    ASSERT_TRUE(test::waitUntil([&] { return view->editRoute() && loaded()->isEditing; }));
    auto *sheet = qobject_cast<SectionEditSheet *>(view->editRoute()->content());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(test::waitUntil([&] { return sheet->isEditorShown(); }));
    EXPECT_FALSE(view->actionBar()->isVisible()) << "hidden while editing";
    EXPECT_FALSE(view->editRoute()->options().dismissible);

    // Makes the save fail on the service's side. The fault is cleared further down, so the second
    // press of the same button can succeed.
    service.injectFault(
        {.path = u"users/user-demo/case/case-carter/report/report-carter-chronology/section"_s,
         .count = 2,
         .status = 500});
    // The title stays out of the editor and comes back on save.
    EXPECT_FALSE(sheet->editing()->editor()->toPlainText().contains(u"Summary"_s));
    // Everything is selected first, so the paste replaces the whole body instead of adding to it.
    sheet->editing()->editor()->selectAll();
    sheet->editing()->pasteMarkdown(u"Edited text"_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<NoticeDialog>() != nullptr; }));
    // The sheet's route must still be there beneath the notice, holding the typed text; otherwise
    // a failed save would lose the user's work.
    ASSERT_TRUE(view->editRoute());
    EXPECT_EQ(sheet->editing()->editor()->toPlainText(), u"Edited text"_s);
    window->host->topRoute()->pop();
    // The sheet must have left its saving state before Save is pressed again, or the second press
    // could meet a save still under way.
    ASSERT_TRUE(test::waitUntil([&] { return !topDialog<NoticeDialog>() && !sheet->isSaving(); }));
    EXPECT_EQ(backs, 0) << "a failed save keeps the report open";
    EXPECT_TRUE(view->editRoute());

    service.faults().clear();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view->editRoute(); }));
    // The editor held only "Edited text"; the save put "# Summary" and a blank line back in front
    // of it.
    EXPECT_EQ(storedReport().sections[0].markdown, u"# Summary\n\nEdited text"_s);
    EXPECT_EQ(view->contentSection()->section()->markdown, u"# Summary\n\nEdited text"_s);
    EXPECT_TRUE(test::waitUntil([&] { return snackText() == u"Your report has been updated."_s; }));
}

// A long section opens in chunks: an edit at its start saves the edited part as markdown and every part
// not loaded exactly as it was, table and code block included.
TEST_F(ReportDetailViewTest, EditingALongSectionKeepsEverythingElseUnchanged)
{
    signInAs(local::demoAccount());
    // The start mixes things that are easily altered when markdown is read and written again: an
    // escaped pipe in a table cell, and backticks, a pipe and a blank line inside a code block.
    QString body = u"# Summary\n\nOpening paragraph.\n\n| Date | Event \\| note |\n| --- | --- |\n| "
                   u"2024-03-03 | ER visit |\n\n"
                   u"```\nlet x = `a` | 2;\n\nmore code\n```"_s;
    // Each paragraph repeats a six-character word 200 times, so the 80 of them come to about
    // 96,000 characters, enough that the editor does not load the section in one go.
    for (int i = 0; i < 80; ++i)
        body += u"\n\nParagraph "_s + QString::number(i) + u": "_s +
                QString(u"words "_s).repeated(200).trimmed() + u" 2024. *done*"_s;
    // A second table and code block close the text, at the far end from the edit.
    body += u"\n\n| Tail | Table |\n| --- | --- |\n| a | b |\n\n```python\nprint('end')\n```"_s;
    storedReport().sections[0].markdown = body;
    open(kCarter, kChronology);

    view->editSection(0);
    SectionEditSheet *sheet = nullptr;
    // The route may not exist yet on early polls, so sheet is set anew each time and is valid only
    // once the wait has succeeded.
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = qobject_cast<SectionEditSheet *>(view->editRoute() ? view->editRoute()->content() : nullptr);
        return sheet && sheet->isEditorShown();
    }));
    // Without unloaded chunks left, the test would say nothing about the parts that are saved
    // without passing through the editor.
    ASSERT_TRUE(sheet->editing()->hasMoreChunks());
    // A new cursor stands at position 0. The title is kept out of the editor, so that is just
    // before "Opening paragraph."
    QTextCursor start(sheet->editing()->editor()->document());
    start.insertText(u"Reviewed. "_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view->editRoute(); }));

    const QString saved = storedReport().sections[0].markdown;
    // The expected text is the original with that single insertion, and the whole strings are
    // compared, so one changed character anywhere fails the test.
    QString expected = body;
    expected.replace(u"Opening paragraph."_s, u"Reviewed. Opening paragraph."_s);
    EXPECT_EQ(saved.toStdString(), expected.toStdString());
}

TEST_F(ReportDetailViewTest, DeleteAsksFirstAndReorderDragsRowsByTheirHandles)
{
    openChronology();
    // Starts the deletion without the row's button to check the No answer; the button itself is
    // used for the second try.
    view->deleteSection(1);
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<WarningDialog>() != nullptr; }));
    EXPECT_EQ(topDialog<WarningDialog>()->message(), u"Are you sure you want to delete this section?"_s);
    QTest::mouseClick(topDialog<WarningDialog>()->noButton(), Qt::LeftButton);
    test::processEventsFor(std::chrono::milliseconds(50)); // asserting nothing was sent
    EXPECT_EQ(storedHeaders().size(), 3);

    // Delete through the row's own button.
    clickRow(1);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 1; }));
    // The row was selected first, because an unselected row without the pointer over it draws no
    // buttons. The rectangle comes from the delegate, so the click follows where the button is
    // laid out.
    clickRow(1, ReportSectionItemDelegate::deleteRect(rowRect(1)).center());
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<WarningDialog>() != nullptr; }));
    QTest::mouseClick(topDialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    // Waits for the store as well as the bloc, so the headers compared next are those after the
    // deletion.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && storedHeaders().size() == 2; }));
    EXPECT_EQ(storedHeaders(), (QStringList{u"Summary"_s, u"Providers"_s}));
    // The deleted section was the selected one, and the selection falls back to the first.
    EXPECT_EQ(selected(), 0);

    QTest::mouseClick(view->reorderButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && loaded()->isReordering; }));
    EXPECT_TRUE(view->reorderSaveButton()->isVisible());
    auto *viewport = view->sectionList()->viewport();
    // The drag starts on the handle of row 1 and ends 5 pixels below the top of row 0, in its
    // upper part, so the row lands before it: Summary, Providers becomes Providers, Summary.
    QTest::mousePress(viewport, Qt::LeftButton, {},
                      ReportSectionItemDelegate::handleRect(rowRect(1)).center());
    QTest::mouseMove(viewport, rowRect(0).topLeft() + QPoint(20, 5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowRect(0).topLeft() + QPoint(20, 5));
    // The view's own order is checked without a wait: it changes with the drop, before the bloc
    // has taken the new order over.
    EXPECT_EQ(view->workingHeaders(), (QStringList{u"Providers"_s, u"Summary"_s}));
    ASSERT_TRUE(
        test::waitUntil([&] { return idle() && loaded()->displayedHeaders.first() == u"Providers"_s; }));
    QTest::mouseClick(view->reorderSaveButton(), Qt::LeftButton);
    // Saving must both end the reorder mode and reach the store; the drag alone had changed only
    // the displayed order.
    ASSERT_TRUE(test::waitUntil(
        [&] { return idle() && !loaded()->isReordering && storedHeaders().first() == u"Providers"_s; }));
    // The snack bars before it have their 3 s each.
    EXPECT_TRUE(test::waitUntil([&] {
        if (snackText() == u"The order has been saved."_s)
            return true;
        // Each failed poll moves the window's clock on by 3 s, so the bars queued ahead run out
        // without the test waiting in real time.
        window->clock->advance(std::chrono::seconds(3));
        return false;
    }));
}

TEST_F(ReportDetailViewTest, ACitationOpensItsFileAtItsPageBesideTheReportOrInASheet)
{
    openChronology(1280);
    // With its quoted passage, then without one.
    clickLink(u"ER p.3"_s);
    ASSERT_TRUE(test::waitUntil([&] { return sourceOpenAt(u"file-er-visit"_s, 3); }));
    // The bloc state and the widgets settle separately: the file is set first, then the panel is
    // awaited, and only then is its width read.
    ASSERT_TRUE(test::waitUntil([&] { return view->sourcePanel()->isVisible(); }));
    EXPECT_EQ(view->sourcePanel()->width(), ReportDetailView::kSidePanelWidth);
    EXPECT_EQ(view->sourceViewer()->file()->name, u"ER Visit 2021-04-02.pdf"_s);
    EXPECT_TRUE(test::waitUntil([&] { return view->sourceViewer()->currentPage() == 3; }));
    EXPECT_FALSE(view->sourceSheetRoute());
    // Clicked while the first file is still open: the panel changes to the new file and page
    // without being closed in between.
    clickLink(u"MRI p.2"_s);
    ASSERT_TRUE(test::waitUntil([&] { return sourceOpenAt(u"file-mri"_s, 2); }));
    EXPECT_TRUE(test::waitUntil([&] { return view->sourceViewer()->currentPage() == 2; }));
    shoot(u"report_detail_citation_1280"_s);

    // 870 is not wide: the file opens in a sheet, and closing the sheet closes the file.
    window->window->resize(870, 800);
    // The panel must be gone before the next click, so that what opens next can only be the sheet.
    ASSERT_TRUE(test::waitUntil([&] { return !view->sourcePanel()->isVisible(); }));
    // The "MRI p.1" link is clicked in the section at index 1, so that section is shown first.
    view->chooseSection(1);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 1; }));
    clickLink(u"MRI p.1"_s);
    ASSERT_TRUE(test::waitUntil([&] { return view->sourceSheetRoute() && sourceOpenAt(u"file-mri"_s, 1); }));
    shoot(u"report_detail_citation_sheet_870"_s);
    view->sourceSheetRoute()->pop(true);
    EXPECT_TRUE(test::waitUntil([&] { return idle() && !loaded()->sourceFile; }));
}

// A citation to a file deleted since the report was written: the user is told so in words, and stays in
// the report, whose other citations still open.
TEST_F(ReportDetailViewTest, ACitationToADeletedFileSaysSoAndKeepsTheReportOpen)
{
    openChronology(1280);
    // Deleted once the report is on screen, so its text still carries the link to a file the store
    // no longer has.
    service.store().documents().deleteEntries(local::demoAccount().userId, {u"file-er-visit"_s}, {});
    clickLink(u"ER p.3"_s);
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<NoticeDialog>() != nullptr && idle(); }));
    EXPECT_EQ(topDialog<NoticeDialog>()->message(),
              u"This file is no longer available. It may have been deleted."_s);
    // The failed opening leaves no source file in the state, so the side panel has nothing to
    // show.
    EXPECT_FALSE(loaded()->sourceFile);
    EXPECT_FALSE(view->sourcePanel()->isVisible());
    shoot(u"report_detail_citation_deleted_1280"_s);
    QTest::mouseClick(topDialog<NoticeDialog>()->okButton(), Qt::LeftButton);
    // No route may remain over the page, or it would take the next click on a citation.
    ASSERT_TRUE(test::waitUntil([&] { return window->host->routes().isEmpty(); }));
    test::processEventsFor(std::chrono::milliseconds(50)); // asserting the view does not leave
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(view->stack()->currentIndex(), 1) << "the report is still shown";

    // A second citation is followed to check that the failure has not blocked later openings.
    clickLink(u"MRI p.2"_s);
    ASSERT_TRUE(test::waitUntil([&] { return sourceOpenAt(u"file-mri"_s, 2); }));
    EXPECT_TRUE(test::waitUntil([&] { return view->sourcePanel()->isVisible(); }));
}

// A header is the service's text: an "&" in it is no shortcut mark on the buttons that name it.
TEST_F(ReportDetailViewTest, AnAmpersandInAHeaderShowsOnThePreviousAndNextButtons)
{
    // The store already exists after SetUp, so the header can be changed before anyone signs in.
    // Header and title line are changed together to keep the section consistent.
    storedReport().sections[1].header = u"Risks & Notes"_s;
    storedReport().sections[1].markdown = u"# Risks & Notes\n\nText"_s;
    openChronology();
    // In a Qt button's text a lone & marks a shortcut and && draws one &. The raw text may
    // therefore differ from the header, so the accessible name is read, which has the marks
    // resolved.
    const auto shown = [](QWidget *button) {
        auto *accessible = QAccessible::queryAccessibleInterface(button);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    ASSERT_TRUE(view->nextLink()->isVisible());
    EXPECT_EQ(shown(view->nextLink()), u"Risks & Notes"_s);
    // Checks the other half: no letter after the & has become a shortcut.
    EXPECT_TRUE(QKeySequence::mnemonic(view->nextLink()->text()).isEmpty());
    // Section 2 has the renamed section before it, so the same header now appears on the previous
    // button.
    view->chooseSection(2);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && selected() == 2; }));
    EXPECT_EQ(shown(view->previousLink()), u"Risks & Notes"_s);
    EXPECT_TRUE(QKeySequence::mnemonic(view->previousLink()->text()).isEmpty());
}

TEST_F(ReportDetailViewTest, ReadAccessShowsTheWritesInertWhileCopyStillWorks)
{
    // This account may read the report but not change it, though it opens the same case and report
    // as the demo account.
    signInAs(local::secondAccount());
    open(kCarter, kChronology);
    EXPECT_FALSE(view->reorderButton()->isVisible());
    EXPECT_FALSE(view->newSectionInput()->isVisible());
    // Readers get a separate input in place of the hidden one, found by its object name.
    auto *readOnlyInput = view->findChild<QLineEdit *>(u"newSectionInputReadOnly"_s);
    ASSERT_TRUE(readOnlyInput);
    EXPECT_TRUE(readOnlyInput->isVisible());
    EXPECT_EQ(readOnlyInput->placeholderText(), u"Enter new section header..."_s);

    // Edit and Delete are drawn (greyed) on the selected row but do nothing.
    EXPECT_TRUE(view->sectionList()->sectionDelegate()->actionsShownFor(
        view->sectionList()->sectionModel()->index(0)));
    clickRow(0, ReportSectionItemDelegate::editRect(rowRect(0)).center());
    clickRow(0, ReportSectionItemDelegate::deleteRect(rowRect(0)).center());
    // Called directly, since the writable input is hidden from this user; the submission itself
    // must be refused, not just its widget.
    view->submitNewSection(true);
    test::processEventsFor(std::chrono::milliseconds(50)); // asserting nothing opens
    EXPECT_FALSE(view->editRoute());
    EXPECT_FALSE(topDialog<WarningDialog>());

    // From here on the actions only read: copying, changing section and opening a citation must
    // all work as for an editor.
    QTest::mouseClick(view->actionBar()->copyButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return snackText() == u"The message is copied to clipboard"_s; }));
    view->chooseSection(1);
    EXPECT_TRUE(test::waitUntil([&] { return idle() && selected() == 1; }));
    clickLink(u"ER p.1"_s);
    EXPECT_TRUE(test::waitUntil([&] { return sourceOpenAt(u"file-er-visit"_s, 1); }));
    shoot(u"report_detail_read_access_1280"_s);
}

TEST_F(ReportDetailViewTest, AnErrorIsShownAndLeavesForTheReportList)
{
    signInAs(local::demoAccount());
    // Set before the load is sent, so the report never arrives.
    service.injectFault({.path = u"users/user-demo/case/case-carter/report/report-carter-chronology"_s,
                         .count = 2,
                         .status = 500});
    caseList->add(case_list::LoadCaseListEvent{});
    // Window and view are put together here because open waits for a shown report and would time
    // out on this failure. The case is not selected either, as only the failed load matters.
    window = std::make_unique<test::UiTestWindow>();
    ReportDetailView::Services services;
    services.bloc = bloc;
    services.caseList = caseList;
    services.errors = errorHandling;
    services.back = [this] { ++backs; };
    view = new ReportDetailView(kCarter, services);
    window->pageLayout->addWidget(view);
    bloc->add(LoadReportDetailEvent{kCarter, kChronology});
    // The notice is on top of a view that is still on page 0 of its stack; page 1, which holds the
    // report, is never reached.
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(view->stack()->currentIndex(), 0) << "only the loading line";
    window->host->topRoute()->pop();
    // The view asks to leave only after the notice is closed, and does so once.
    EXPECT_TRUE(test::waitUntil([&] { return backs == 1; }));
}

} // namespace
} // namespace vesparo

namespace vesparo {
namespace {

TEST(ReportContentSectionParts, ALongTextIsCutOnlyBetweenBlocksAndJoinsBackWhole)
{
    QString text = u"# Title\n\n"_s;
    // Each round is about 100 characters and holds a paragraph, a table, a list with a blank line
    // between its items and a code block with one inside. Those blank lines are tempting but wrong
    // places to cut.
    for (int i = 0; i < 40; ++i)
        text += u"Paragraph "_s + QString::number(i) +
                u" with some words.\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"_s
                u"- one\n\n- two\n\n```\ncode\n\nmore code\n```\n\n"_s;
    const QStringList parts = ReportContentSection::splitIntoParts(text, 200);
    // The 40 rounds come to about 4,000 characters, so at a size of 200 some twenty parts can be
    // expected; more than ten shows that the text really was cut.
    EXPECT_GT(parts.size(), 10);
    // Joined with nothing in between, so the blank lines at each cut must have stayed in the
    // parts.
    EXPECT_EQ(parts.join(QString()), text);
    // The first part starts with the title and is left out. The others must start at a paragraph,
    // so no cut falls inside a table, a list or a code block.
    for (const auto &part : parts.mid(1))
        EXPECT_TRUE(part.startsWith(u"Paragraph"_s)) << part.left(30).toStdString();
    // Text shorter than the size comes back as a single unchanged part.
    EXPECT_EQ(ReportContentSection::splitIntoParts(u"short"_s, 200), QStringList{u"short"_s});
}

} // namespace
} // namespace vesparo
