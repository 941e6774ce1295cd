// The section editor in the report page, over the local service, as a user meets it around a save: a save
// still out, and long sections whose parts load as the user goes to their end.

#include "ui/report_detail/report_detail_ui_fixture.h"

#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "utils/markdown_features.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTextTable>
#include <QToolButton>

namespace vesparo {
namespace {

// The injected fault is matched on this path together with the PUT method, so it must name the
// section collection of the same case and report that open() shows.
const QString kSectionPath = u"users/user-demo/case/case-carter/report/report-carter-chronology/section"_s;

// The helpers return null or a bracketed message instead of asserting, because gtest's ASSERT
// macros work only in functions returning void. Callers have to check what they get.
class SectionEditorSaveTest : public test::ReportDetailUiFixture {
protected:
    // Returns null when the sheet or its editor doesn't show in time, so a result that isn't null
    // is ready for keys.
    SectionEditSheet *editFirstSection()
    {
        view->editSection(0);
        SectionEditSheet *sheet = nullptr;
        // The route and its content are looked up again on each poll, since either may appear only
        // after editSection() has returned. A route holding another widget casts to null and the
        // wait goes on.
        const bool shown = test::waitUntil([&] {
            sheet =
                qobject_cast<SectionEditSheet *>(view->editRoute() ? view->editRoute()->content() : nullptr);
            return sheet && sheet->isEditorShown();
        });
        // On a timeout `sheet` may still point to a sheet whose editor never showed, so the wait's
        // result decides and not the pointer.
        return shown ? sheet : nullptr;
    }

    // Opens the first section holding `markdown`, goes to its end (Ctrl+End until every part loaded), saves
    // it untouched and returns what the service stored.
    QString openGoToTheEndAndSave(const QString &markdown)
    {
        storedReport().sections[0].markdown = markdown;
        bloc->add(report_detail::LoadReportDetailEvent{kCarter, kChronology});
        // Waiting for the new text itself matters: the report loaded earlier is also "not
        // loading", and would end the wait before the event is handled. With no sections, value(0)
        // gives a default one instead of failing.
        const bool reloaded = test::waitUntil(
            [&] {
                return loaded() && !loaded()->isLoading &&
                       loaded()->markdownSections.value(0).markdown == markdown;
            },
            std::chrono::seconds(20));
        // This message and the ones below hold no table, so a caller that counts tables fails and
        // prints the step that went wrong.
        if (!reloaded)
            return u"(not reloaded)"_s;
        SectionEditSheet *sheet = editFirstSection();
        if (!sheet)
            return u"(no editor)"_s;
        QTextEdit *editor = sheet->editing()->editor();
        editor->setFocus();
        // Ctrl+End goes to the end of the section, which loads every part.
        while (sheet->editing()->hasMoreChunks()) {
            // The count is taken before the key, so the wait sees parts that load during the key
            // press as well as later ones. A press that loads nothing ends the helper after the
            // timeout instead of looping forever.
            const int before = sheet->editing()->loadedChunks();
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            if (!test::waitUntil([&] { return sheet->editing()->loadedChunks() > before; },
                                 std::chrono::seconds(20)))
                return u"(parts not loaded)"_s;
        }
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        // The edit route closing marks the end of the save; reading the store earlier could return
        // the text from before it.
        if (!test::waitUntil([&] { return !view->editRoute(); }, std::chrono::seconds(20)))
            return u"(not saved)"_s;
        return storedReport().sections[0].markdown;
    }

    QToolButton *toolButton(SectionEditSheet *sheet, const QString &tip) const
    {
        for (auto *b : sheet->findChildren<QToolButton *>())
            if (b->toolTip() == tip)
                return b;
        return nullptr;
    }
};

// Numbered paragraphs of 60 words, parted by blank lines. Whole paragraphs are added until `size`
// is reached, so the result is at least that long and overshoots by less than one paragraph and
// its separator. The first is "Visit 0: " and 359 characters, 368 in all.
QString paragraphs(const QString &word, qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += (i ? u"\n\n"_s : QString()) + word + u' ' + QString::number(i) + u": "_s +
                QString(u"words "_s).repeated(60).trimmed();
    return text;
}

// The tables `markdown` reads into, each as its rows' first cells.
QList<QStringList> tablesIn(const QString &markdown)
{
    QTextDocument doc;
    readMarkdown(doc, markdown);
    QList<QStringList> tables;
    // The iterator walks the blocks and frames directly under the root. For a plain block
    // currentFrame() is null, so the cast skips it.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto *table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!table)
            continue;
        QStringList rows;
        for (int r = 0; r < table->rows(); ++r) {
            QTextCursor cell = table->cellAt(r, 0).firstCursorPosition();
            cell.setPosition(table->cellAt(r, 0).lastPosition(), QTextCursor::KeepAnchor);
            rows << cell.selectedText();
        }
        tables << rows;
    }
    return tables;
}

// While a save is out the text is read-only under its veil: no key, shortcut, paste, drop, toolbar button or
// input method changes it, and a save that fails gives the editor back with exactly the text Save sent.
TEST_F(SectionEditorSaveTest, NothingChangesTheTextWhileASaveIsOut)
{
    signInAs(local::demoAccount());
    storedReport().sections[0].markdown = u"# Summary\n\n"_s + paragraphs(u"Visit"_s, 45000);
    open(kCarter, kChronology);
    SectionEditSheet *sheet = editFirstSection();
    ASSERT_TRUE(sheet);
    ReportSectionEditing *editing = sheet->editing();
    QTextEdit *editor = editing->editor();
    ASSERT_TRUE(editing->hasMoreChunks());
    editor->setFocus();
    // Typing first puts a step in the undo history; without it the undo keys and button below
    // would have nothing to take back and would prove little.
    QTest::keyClicks(editor, u"Typed "_s);
    // The baseline is the whole section, with the parts not loaded yet, so a change to either
    // would show.
    const QString sent = editing->assembledMarkdown();
    ASSERT_TRUE(sent.startsWith(u"# Summary\n\nTyped Visit 0: "_s)) << sent.left(40).toStdString();

    // With `hold` the request stays out until releaseHeld() and only then gets its 500, which
    // keeps the editor in its saving state for all the steps between.
    service.injectFault({.path = kSectionPath, .method = "PUT", .status = 500, .hold = true});
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 1; }));
    ASSERT_TRUE(sheet->isSaving());
    ASSERT_TRUE(editor->isReadOnly());
    shoot(u"section_editor_saving_veil"_s);

    const auto unchanged = [&](const char *what) {
        EXPECT_EQ(editing->assembledMarkdown().toStdString(), sent.toStdString()) << what;
    };
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    unchanged("undo");
    // Redo has two shortcuts, and both are tried.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    unchanged("redo");
    // Shift+Right after Ctrl+Home would select the first character, giving Delete and Return
    // something to replace.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    unchanged("delete and enter over a selection");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    unchanged("select all, backspace");
    QTest::keyClicks(editor, u"more"_s);
    QTest::keyClick(editor, Qt::Key_Tab);
    QGuiApplication::clipboard()->setText(u"**Pasted** words"_s);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    unchanged("typing and pasting");

    QMimeData dragged;
    dragged.setText(u"Dropped words"_s);
    const QPoint at = editor->viewport()->rect().center();
    // A drop is taken only after an enter and a move, so all three go to the viewport, where a
    // text edit receives its drags.
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
    unchanged("drop");

    QInputMethodEvent input(QString(), {});
    input.setCommitString(u"composed"_s);
    QCoreApplication::sendEvent(editor, &input);
    unchanged("input method");

    // click() does nothing on a disabled button, so this holds whether the toolbar is disabled or
    // ignores the press. The clipboard still has the text set above for Paste.
    for (const QString &tip : {u"Undo"_s, u"Redo"_s, u"Bold"_s, u"Numbered list"_s, u"Quote"_s, u"Paste"_s}) {
        QToolButton *button = toolButton(sheet, tip);
        ASSERT_TRUE(button) << tip.toStdString();
        button->click();
        unchanged(qPrintable(tip));
    }

    // The 500 gives the editor back as Save found it.
    EXPECT_EQ(service.releaseHeld(), 1);
    // The notice has to be popped before Save is clicked again, since it lies over the sheet.
    ASSERT_TRUE(test::waitUntil([&] { return !sheet->isSaving() && topDialog<NoticeDialog>(); }));
    window->host->topRoute()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return !topDialog<NoticeDialog>(); }));
    EXPECT_FALSE(editor->isReadOnly());
    unchanged("after the failed save");

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view->editRoute(); }));
    EXPECT_EQ(storedReport().sections[0].markdown.toStdString(), sent.toStdString());
}

// Medical chronologies are long tables: one longer than a part, or holding a row longer than a part, is
// loaded and saved whole, every row a row of the table, whatever stands before and after it.
TEST_F(SectionEditorSaveTest, ATableLongerThanAPartSavesWholeOnceLoadedToTheEnd)
{
    signInAs(local::demoAccount());
    open(kCarter, kChronology);
    QString rows;
    // A row takes 52 to 55 characters, so 1051 of them pass 50,000. The numbers differ, so a lost,
    // repeated or swapped row shows in the first cells.
    for (int i = 0; i < 1051; ++i)
        rows += u"| 2024-%1 | Visit %2 | Follow-up, plan unchanged |\n"_s.arg(i, 4, 10, QChar(u'0')).arg(i);
    const QString table = u"| Date | Event | Notes |\n| --- | --- | --- |\n"_s + rows;
    ASSERT_GT(table.size(), 50000);
    // 8200 times five characters makes one line of over 41,000, which no cut between rows can
    // bring under the limit.
    const QString longRow = u"| long | "_s + QString(u"note "_s).repeated(8200) + u"| x |\n"_s;
    ASSERT_GT(longRow.size(), ReportSectionEditing::kChunkLimit);

    struct Case {
        const char *name;
        QString markdown;
        qsizetype rows; // the table's rows, its header's included
    };
    // The counts include the header: 1051 + 1 = 1052, and header, first, long and two after make
    // 5. In the second case the extra newline leaves a blank line after the table; without it the
    // next paragraph would be read as another row.
    const Case cases[] = {
        {"a table alone", u"# Summary\n\n"_s + table.chopped(1), 1052},
        {"a table between paragraphs",
         u"# Summary\n\n"_s + paragraphs(u"Before"_s, 30000) + u"\n\n"_s + table + u"\n"_s +
             paragraphs(u"After"_s, 30000),
         1052},
        {"a row longer than a part",
         u"# Summary\n\nIntro.\n\n| Date | Event |\n| --- | --- |\n| first | 1 |\n"_s + longRow +
             u"| after 1 | 2 |\n| after 2 | 3 |\n\nTail."_s,
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString saved = openGoToTheEndAndSave(c.markdown);
        const QList<QStringList> tables = tablesIn(saved);
        // A table cut where two parts meet would come back as two tables, or as one and loose
        // text.
        ASSERT_EQ(tables.size(), 1) << saved.left(200).toStdString();
        EXPECT_EQ(tables.first().size(), c.rows);
        EXPECT_EQ(tablesIn(c.markdown), tables);
        // Every row stays a line of the table.
        const qsizetype rowLines = saved.count(u"\n| "_s);
        // The delimiter row also starts with a bar, hence the one more: 1053 lines for 1052 rows.
        EXPECT_EQ(rowLines, c.rows + 1) << "each row and the delimiter row on a line of their own";
    }
}

TEST_F(SectionEditorSaveTest, CtrlEndGoesToTheEndOfTheSectionAndTextTypedThereIsStoredLast)
{
    signInAs(local::demoAccount());
    open(kCarter, kChronology);
    const QString body = paragraphs(u"Visit"_s, 5 * ReportSectionEditing::kChunkLimit);
    storedReport().sections[0].markdown = u"# Summary\n\n"_s + body;
    // The report was opened with its old text, so it is loaded again. The heading makes the new
    // section longer than `body` alone, which tells it from the old one.
    bloc->add(report_detail::LoadReportDetailEvent{kCarter, kChronology});
    ASSERT_TRUE(test::waitUntil([&] {
        return loaded() && !loaded()->isLoading &&
               loaded()->markdownSections.value(0).markdown.size() > body.size();
    }));
    SectionEditSheet *sheet = editFirstSection();
    ASSERT_TRUE(sheet);
    QTextEdit *editor = sheet->editing()->editor();
    editor->setFocus();
    ASSERT_TRUE(sheet->editing()->hasMoreChunks());
    // The typing follows with no wait, so Ctrl+End must have the caret at the section's real end
    // when the key returns, not at the end of the part loaded so far.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, u" The end."_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view->editRoute(); }, std::chrono::seconds(20)));
    const QString saved = storedReport().sections[0].markdown;
    EXPECT_TRUE(saved.endsWith(u" The end."_s)) << saved.right(120).toStdString();
    EXPECT_EQ(saved.count(u"Visit "_s), body.count(u"Visit "_s)) << "every paragraph is kept";
}

} // namespace
} // namespace vesparo
