#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/markdown_describe.h"
#include "utils/markdown_features.h"
#include "utils/markdown_section_text.h"
#include "utils/markdown_writer.h"

#include "ui/ui_test_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

QString paragraphs(int count, int length, const QString &tag = u"p"_s)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString(tag + QString::number(i) + u' ' + QString(length, u'x')).left(length);
    return out.join(u"\n\n"_s);
}

QString joinedBack(const QStringList &chunks, const QStringList &joins)
{
    QString out = chunks.value(0);
    for (qsizetype i = 1; i < chunks.size(); ++i)
        out += joins.at(i - 1) + chunks.at(i);
    return out;
}

TEST(SectionChunks, CutsOnlyPastTheLimitAndNeverInsideAFenceOrATable)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype chunks;
    };
    const QString fence = u"```\n"_s + paragraphs(30, 999) + u"\n```"_s; // blank lines inside the fence
    const QString table = u"| a | b |\n|---|---|\n"_s + QString(u"| x | y |\n"_s).repeated(3000);
    const QList<Case> cases = {
        {"empty", QString(), 1},
        {"exactly the limit", QString(40000, u'a'), 1},
        {"one over the limit", QString(20000, u'a') + u'\n' + QString(20000, u'b'), 2},
        {"one long line", QString(50000, u'a'), 1},
        {"long line between short ones", u"short\n"_s + QString(50000, u'a') + u"\nend"_s, 3},
        {"paragraphs", paragraphs(100, 1000), 3},
        {"fence", paragraphs(15, 1000) + u"\n\n"_s + fence + u"\n\nafter"_s, 2},
        {"table", paragraphs(15, 1000) + u"\n\n"_s + table + u"\nafter"_s, 2},
        {"paragraphs before a long line stay together", u"# Findings\n\nIntro\n\n"_s + QString(50000, u'a'),
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList joins;
        const QStringList chunks = MarkdownSectionText::splitIntoChunks(c.text, 40000, &joins);
        EXPECT_EQ(chunks.size(), c.chunks);
        EXPECT_EQ(joins.size(), chunks.size() - 1);
        EXPECT_EQ(joinedBack(chunks, joins), c.text);
        for (const QString &chunk : chunks) {
            if (!chunk.contains(u'\n'))
                continue;
            EXPECT_LE(chunk.size(), 40000);
            // Each chunk holds whole fences: an even count of fence lines.
            EXPECT_EQ(chunk.count(u"```"_s) % 2, 0);
            // A table is never split from its header.
            if (chunk.contains(u"| x | y |"_s)) {
                EXPECT_TRUE(chunk.contains(u"|---|---|"_s));
            }
        }
    }
}

// A part is read alone: a table (a row longer than a part too), code or a heading's underline is never cut
// from the lines it belongs with, however long it is; the text around it still loads in parts.
TEST(SectionChunks, ATableOrCodeLongerThanAPartIsOnePart)
{
    QString rows;
    for (int i = 0; i < 1200; ++i)
        rows += u"| 2024-%1 | Visit %1 | Follow-up, plan unchanged |\n"_s.arg(i);
    const QString table = u"| Date | Event | Notes |\n| --- | :-: | --: |\n"_s + rows.chopped(1);
    const QString longRowTable = u"| a | b |\n|---|---|\n| s | 1 |\n| "_s + QString(41000, u'x') +
                                 u" | 2 |\n| t | 3 |\n# not a heading | 4 |\n```\n| u | 5 |"_s;
    QString code = u"```\n"_s;
    for (int i = 0; code.size() < 90000; ++i)
        code += u"line %1 of the code\n"_s.arg(i);
    code += u"```"_s;
    QString quotedCode = u"> ~~~\n"_s;
    for (int i = 0; quotedCode.size() < 50000; ++i)
        quotedCode += u"> quoted line %1\n"_s.arg(i);
    quotedCode += u"> ~~~"_s;
    const QString underlined = QString(39998, u'h') + u"\n==="_s;
    struct Case {
        const char *name;
        QString text;
        QString whole; // what one chunk holds whole
        qsizetype chunks;
    };
    const QList<Case> cases = {
        {"a long table", paragraphs(30, 1000) + u"\n\n"_s + table + u"\n\n"_s + paragraphs(30, 1000), table,
         3},
        {"a row longer than a part", u"intro\n\n"_s + longRowTable + u"\n\nafter"_s, longRowTable, 3},
        {"long code", u"intro\n\n"_s + code + u"\n\nafter"_s, code, 3},
        {"long quoted code", u"intro\n\n"_s + quotedCode + u"\n\nafter"_s, quotedCode, 3},
        {"a heading's underline", underlined + u"\n\nafter"_s, underlined, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList joins;
        const QStringList chunks = MarkdownSectionText::splitIntoChunks(c.text, 40000, &joins);
        EXPECT_EQ(chunks.size(), c.chunks);
        EXPECT_EQ(joinedBack(chunks, joins), c.text);
        EXPECT_EQ(std::count_if(chunks.begin(), chunks.end(),
                                [&](const QString &k) { return k.contains(c.whole); }),
                  1);
    }
}

TEST(SectionChunks, CleaningKeepsTheEscapesThatMatter)
{
    const QList<std::pair<QString, QString>> cases = {
        {u"end\\. of it\\, yes\\: no\\; (a\\) b\\? c\\!"_s, u"end. of it, yes: no; (a) b? c!"_s},
        {u"2024\\. was a year"_s, u"2024\\. was a year"_s},
        {u"text\n1\\) not a list"_s, u"text\n1\\) not a list"_s},
        {u"- 2024\\. inside an item"_s, u"- 2024\\. inside an item"_s},
        {u"> 12\\. quoted"_s, u"> 12\\. quoted"_s},
        {u"in 2024\\. mid-line is fine"_s, u"in 2024\\. mid-line is fine"_s},
        {u"v1\\.2"_s, u"v1.2"_s},
        {u"\\*star\\* and \\_under\\_ and \\#"_s, u"\\*star\\* and \\_under\\_ and \\#"_s},
        {u"\\![not an image]"_s, u"\\![not an image]"_s},
        {u"back\\\\. slash"_s, u"back\\\\. slash"_s},
        {u"trailing \\"_s, u"trailing \\"_s},
        // Escapes that keep the reader from finding an address in a link's destination.
        {u"[l](https\\://www\\.x.test)**b** and a\\: b"_s, u"[l](https\\://www\\.x.test)**b** and a: b"_s},
        // Inside code a backslash is text.
        {u"`a\\.b` and \\. and ``x`\\.`` \\`y\\."_s, u"`a\\.b` and . and ``x`\\.`` \\`y."_s},
        {u"a\\.\n```\nx\\.\n\n\\.\n```\nb\\."_s, u"a.\n```\nx\\.\n\n\\.\n```\nb."_s},
        {u"~~~~\n```\nx\\.\n~~~~\nb\\."_s, u"~~~~\n```\nx\\.\n~~~~\nb."_s},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MarkdownSectionText::cleanEscapes(in), out) << in.toStdString();
}

struct EditorFixture {
    explicit EditorFixture(const QString &markdown, const QString &header = u"Findings"_s)
    {
        editing = new ReportSectionEditing(MarkdownSection{header, markdown, 0, {}});
        w.pageLayout->addWidget(editing);
        QCoreApplication::processEvents();
    }
    test::UiTestWindow w;
    ReportSectionEditing *editing = nullptr;
};

TEST(ReportSectionEditing, SavingUntouchedGivesBackTheSectionWithItsHeading)
{
    const QString body = u"# Findings\n\n"_s + paragraphs(100, 1000);
    EditorFixture f(body);
    EXPECT_EQ(f.editing->heading(), u"Findings"_s);
    EXPECT_TRUE(f.editing->hasMoreChunks());
    EXPECT_FALSE(f.editing->editor()->toPlainText().contains(u"Findings"_s));

    QSignalSpy finished(f.editing, &ReportSectionEditing::finishEditing);
    QSignalSpy closed(f.editing, &ReportSectionEditing::closed);
    f.editing->save();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), u"Findings"_s);
    // The converted first chunk, then the second and third exactly as they were cut.
    EXPECT_EQ(finished.at(0).at(1).toString(), body);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
}

// Images are never loaded, but a section that names one must keep it through any number of saves.
TEST(ReportSectionEditing, ImagesComeBackUnchangedSaveAfterSave)
{
    const QString body =
        u"# Scans\n\n![MRI axial view](mri.png)\n\nSee the ![left *knee*](scans/knee.png \"Knee\") above."_s;
    const QString saved =
        u"# Scans\n\n![MRI axial view](mri.png)\n\nSee the ![left knee](scans/knee.png \"Knee\") above."_s;
    QString markdown = body;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EditorFixture f(markdown);
        QSignalSpy finished(f.editing, &ReportSectionEditing::finishEditing);
        f.editing->save();
        ASSERT_EQ(finished.size(), 1);
        markdown = finished.at(0).at(1).toString();
        EXPECT_EQ(markdown, saved);
    }
}

// Each image is one character of the editor's text: the same image twice side by side stays two, saved
// and opened again, and an image whose alt text Qt reads in runs stays one.
TEST(ReportSectionEditing, ImagesSideBySideStayAsManySaveAfterSave)
{
    const QString body =
        u"# Scans\n\nScans ![scan](s.png)![scan](s.png) end, ![MRI *axial* view](m.png) here."_s;
    const QString saved =
        u"# Scans\n\nScans ![scan](s.png)![scan](s.png) end, ![MRI axial view](m.png) here."_s;
    QString markdown = body;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EditorFixture f(markdown);
        EXPECT_EQ(f.editing->editor()->toPlainText().count(QChar::ObjectReplacementCharacter), 3);
        QSignalSpy finished(f.editing, &ReportSectionEditing::finishEditing);
        f.editing->save();
        ASSERT_EQ(finished.size(), 1);
        markdown = finished.at(0).at(1).toString();
        EXPECT_EQ(markdown.toStdString(), saved.toStdString());
    }
}

// Qt reads an image's file by its name when the document gives it nothing: the editor must never read a
// file the section names, yet keep the image in its text.
TEST(ReportSectionEditing, AnImageNamingALocalFileIsNeverReadButKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"scan.png"_s);
    QImage image(300, 500, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    const QString body = u"Before\n\n![scan]("_s + path + u")\n\nAfter"_s;
    EditorFixture f(body);
    QTextEdit *editor = f.editing->editor();
    ASSERT_TRUE(test::waitUntil([&] { return editor->isVisible(); }));
    // A loaded picture would make the text 500 pixels tall and paint it red.
    EXPECT_LT(editor->document()->size().height(), 300);
    const QImage shot = editor->viewport()->grab().toImage();
    bool red = false;
    for (int y = 0; y < shot.height() && !red; y += 2)
        for (int x = 0; x < shot.width() && !red; x += 2)
            red = shot.pixel(x, y) == QColor(Qt::red).rgb();
    EXPECT_FALSE(red);

    QSignalSpy finished(f.editing, &ReportSectionEditing::finishEditing);
    f.editing->save();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(1).toString().contains(u"![scan]("_s + path + u")"_s));
}

TEST(ReportSectionEditing, ChunksLoadOnScrollAndUndoCannotDropThem)
{
    const QString body = paragraphs(60, 1000, u"para"_s);
    EditorFixture f(body);
    ASSERT_EQ(f.editing->loadedChunks(), 1);
    QTextEdit *editor = f.editing->editor();
    editor->textCursor().insertText(u"typed "_s);
    QScrollBar *bar = editor->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(test::waitUntil([&] { return f.editing->loadedChunks() == 2; }));
    EXPECT_FALSE(f.editing->hasMoreChunks());
    EXPECT_TRUE(editor->toPlainText().contains(u"para59"_s));

    // Undo takes back what was typed before the load, never the load itself.
    editor->undo();
    editor->undo();
    EXPECT_TRUE(editor->toPlainText().contains(u"para59"_s));

    QSignalSpy finished(f.editing, &ReportSectionEditing::finishEditing);
    f.editing->save();
    ASSERT_EQ(finished.size(), 1);
    // Everything was loaded: nothing raw is appended, and the paragraphs all come back once.
    const QString saved = finished.at(0).at(1).toString();
    EXPECT_EQ(saved.count(u"para59"_s), 1);
    EXPECT_EQ(f.editing->heading(), QString());
    EXPECT_FALSE(saved.startsWith(u"# "_s));
}

// A list holding a line longer than a part is cut inside it, at a line or at a blank line between its
// items: loaded, the rest of the list goes on with it rather than starting a list of its own (a numbered one
// would count from 1 again), as it reads once saved. A first part that holds the title alone shows the next.
TEST(ReportSectionEditing, AListCutIntoPartsLoadsAsItReads)
{
    const QString longLine = QString(u"Visit of the patient. "_s).repeated(2000).trimmed();
    const struct {
        const char *name;
        QString body;
        QList<int> items; // of each list, in order
    } cases[] = {
        {"at a line", u"# Findings\n\n- [ ] Intro\n- [ ] "_s + longLine + u"\n- [ ] Last."_s, {3}},
        {"at a blank line between numbered items",
         u"# Findings\n\n1. Intro\n\n2. "_s + longLine + u"\n\n3. Last."_s,
         {3}},
        {"where another list begins",
         u"# Findings\n\n1. Intro\n2. "_s + longLine + u"\n\n1) Last."_s,
         {2, 1}},
        {"after a table that ends the list",
         u"# Findings\n\n1. Intro\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n1. "_s + longLine + u"\n\n2. Last."_s,
         {1, 2}},
        {"after a paragraph that ends the list",
         u"# Findings\n\n- Intro\n\n"_s + longLine + u"\n\n- Last."_s,
         {1, 1}},
        // A part that would open with lines of an item: a heading, a nested list.
        {"at a heading in an item",
         u"# Findings\n\n- [ ] Intro\n- [ ] Next\n\n  ### "_s + longLine + u"\n\n- [ ] Last."_s,
         {3}},
        {"before a nested list",
         u"# Findings\n\nIntro.\n\n- "_s + longLine + u"\n  - nested\n\n---\n\nLast."_s,
         {1, 1}},
        // A rule in an item reads without an indent, the paragraph after it with one: the item after both
        // still goes on with the list.
        {"after a rule and a paragraph in an item",
         u"# Findings\n\n- Intro\n- "_s + longLine + u"\n  ***\n\n  care.\n\n- Last."_s,
         {3}},
        // In a quote the lines of an item are indented inside the quote's marks.
        {"before a nested list in a quote",
         u"# Findings\n\nIntro.\n\n> - "_s + longLine + u"\n>   - nested\n\n---\n\nLast."_s,
         {1, 1}},
        {"after a rule and a paragraph in a quoted item",
         u"# Findings\n\n> - Intro\n> - "_s + longLine + u"\n>   ***\n>\n>   care.\n>\n> - Last."_s,
         {3}},
    };
    // The items of each list, in order.
    const auto items = [](const QTextDocument &doc) {
        QList<QTextList *> lists;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.textList() && !lists.contains(b.textList()))
                lists << b.textList();
        QList<int> counts;
        for (QTextList *list : std::as_const(lists))
            counts << list->count();
        return counts;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f(c.body);
        QTextEdit *editor = f.editing->editor();
        EXPECT_TRUE(editor->toPlainText().contains(u"Intro"_s));
        // Select all loads whatever is left.
        editor->selectAll();
        ASSERT_FALSE(f.editing->hasMoreChunks());
        EXPECT_EQ(items(*editor->document()), c.items);
        // Saved and read whole, the lists are those the editor showed.
        QTextDocument saved;
        readMarkdown(saved, f.editing->assembledMarkdown());
        EXPECT_EQ(items(saved), c.items);
    }
}

// A part that goes on with a long list joins it in one change of the document, laid out once: item by item,
// each joined item laid the document out again, and a part of a few hundred items held the window for
// seconds. It joins with no blank line between. Both ways a part loads: with no history yet, and as a step
// of the history after an edit.
TEST(ReportSectionEditing, APartGoingOnWithALongListLoadsInOneChange)
{
    QString body;
    for (int i = 0; i < 600; ++i)
        body +=
            u"- item "_s + QString::number(i) + u" "_s + QString(u"word "_s).repeated(40).trimmed() + u"\n"_s;
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "after an edit" : "untouched");
        EditorFixture f(body);
        QTextEdit *editor = f.editing->editor();
        ASSERT_TRUE(f.editing->hasMoreChunks());
        if (edited)
            editor->textCursor().insertText(u"typed "_s);
        int changes = 0;
        QObject::connect(editor->document(), &QTextDocument::contentsChange, editor, [&] { ++changes; });
        editor->selectAll();
        ASSERT_FALSE(f.editing->hasMoreChunks());
        EXPECT_LE(changes, 4 * f.editing->loadedChunks());
        EXPECT_TRUE(editor->toPlainText().contains(u"item 599 word"_s));
        // Every line is an item: no blank line shows where one part meets the next.
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
            ASSERT_TRUE(b.textList())
                << "line " << b.blockNumber() << " after " << b.previous().text().left(9).toStdString();
        QTextDocument saved;
        readMarkdown(saved, f.editing->assembledMarkdown());
        EXPECT_EQ(saved.begin().textList()->count(), 600);
    }
}

// Loading the next part is no step of the user's: undo and redo go on across it as if it had always been
// there, and never take it away.
TEST(ReportSectionEditing, UndoAndRedoGoOnAcrossALoadedPart)
{
    const QString body = paragraphs(60, 1000, u"para"_s);
    for (const bool undoneBeforeTheLoad : {false, true}) {
        SCOPED_TRACE(undoneBeforeTheLoad ? "undone before the load" : "typed before the load");
        test::UiTestWindow w;
        auto *editing = new ReportSectionEditing(MarkdownSection{u"Findings"_s, body, 0, {}});
        w.pageLayout->addWidget(editing);
        QTextEdit *editor = editing->editor();
        ASSERT_TRUE(test::waitUntil([&] { return editor->isVisible(); }));
        const auto text = [&] { return editor->toPlainText(); };
        QTest::keyClicks(editor, u"ZZ"_s);
        QApplication::clipboard()->setText(u"YY"_s);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(text().startsWith(u"ZZYYpara0"_s));
        if (undoneBeforeTheLoad) {
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(text().startsWith(u"ZZpara0"_s));
        }

        // The user goes to the end of what is loaded, and scrolls on.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
        ASSERT_TRUE(test::waitUntil([&] { return editing->loadedChunks() == 2; }));
        ASSERT_TRUE(text().contains(u"para59"_s));
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);

        if (!undoneBeforeTheLoad) {
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(text().startsWith(u"ZZpara0"_s)) << text().left(20).toStdString();
        }
        // Undo takes everything typed back, and nothing of the loaded text.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(text().startsWith(u"para0"_s)) << text().left(20).toStdString();
        EXPECT_TRUE(text().contains(u"para59"_s));

        // Redo gives it all back, what was undone before the load too.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(text().startsWith(u"ZZYYpara0"_s)) << text().left(20).toStdString();
        EXPECT_TRUE(text().contains(u"para59"_s));

        QSignalSpy finished(editing, &ReportSectionEditing::finishEditing);
        editing->save();
        ASSERT_EQ(finished.size(), 1);
        const QString saved = finished.at(0).at(1).toString();
        EXPECT_TRUE(saved.startsWith(u"ZZYYpara0"_s));
        EXPECT_EQ(saved.count(u"para59"_s), 1);
    }
}

// A first part that shows a line without text (a rule, an empty line of code) keeps it when the next part
// loads after it.
TEST(ReportSectionEditing, APartLoadedAfterALineWithoutTextKeepsThatLine)
{
    const QString longLine = QString(u"Visit of the patient. "_s).repeated(2000).trimmed();
    for (const QString &first : {u"---"_s, u"```\n\n```"_s}) {
        SCOPED_TRACE(first.toStdString());
        const QString body = u"# Findings\n\n"_s + first + u"\n\n"_s + longLine + u"\n\nLast."_s;
        EditorFixture f(body);
        QTest::keyClick(f.editing->editor(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_FALSE(f.editing->hasMoreChunks());
        EXPECT_EQ(f.editing->assembledMarkdown(), body);
    }
}

// A part loaded later goes in on a fresh line, whose kind Qt's paste would give its first block.
TEST(ReportSectionEditing, APartLoadedLaterKeepsTheKindOfItsFirstLine)
{
    for (const QString &first : {u"## Heading of part two"_s, u"> Quoted at the start of part two"_s,
                                 u"```\ncode of part two\n```"_s}) {
        SCOPED_TRACE(first.toStdString());
        // The first part fills the chunk nearly whole, so that the next one begins with that line.
        EditorFixture f(QString(39990, u'x') + u"\n\n"_s + first + u"\n\nafter"_s);
        ASSERT_TRUE(f.editing->hasMoreChunks());
        QTest::keyClick(f.editing->editor(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_FALSE(f.editing->hasMoreChunks());
        EXPECT_TRUE(f.editing->assembledMarkdown().contains(u"\n\n"_s + first + u"\n\nafter"_s));
    }
}

TEST(ReportSectionEditing, EmptySectionOpensAsOneEmptyLineAndSavesEmpty)
{
    EditorFixture f{QString()};
    EXPECT_EQ(f.editing->editor()->document()->blockCount(), 1);
    EXPECT_EQ(f.editing->assembledMarkdown(), QString());
}

TEST(ReportSectionEditing, HeadingOnlySectionKeepsItsHeading)
{
    EditorFixture f(u"# Only a title"_s);
    EXPECT_EQ(f.editing->editor()->toPlainText(), QString());
    EXPECT_EQ(f.editing->assembledMarkdown(), u"# Only a title"_s);
}

// The first heading is taken out of the text as the section's title only when it is plain text: one holding
// marks of its own stays a line of the section, so that saving keeps them.
TEST(ReportSectionEditing, AFirstHeadingSavesAsItOpenedWithOrWithoutMarks)
{
    const struct {
        QString markdown;
        QString title; // taken out of the text, or none
    } cases[] = {
        {u"# Plain title\n\nbody"_s, u"Plain title"_s},
        {u"# Top**a**\n\nbody"_s, QString()},
        {u"# Top **bold** end\n\nbody"_s, QString()},
        {u"# Top *it*\n\nbody"_s, QString()},
    };
    for (const auto &[markdown, title] : cases) {
        SCOPED_TRACE(markdown.toStdString());
        EditorFixture f(markdown);
        EXPECT_EQ(f.editing->heading(), title);
        EXPECT_EQ(f.editing->assembledMarkdown(), markdown);
    }
}

// Opening a section is no edit: saved untouched, it opens again as it first showed, and as its text reads.
TEST(ReportSectionEditing, OpeningAndSavingUntouchedKeepsEveryBlocksShapeAndDepth)
{
    const QString cases[] = {
        u"- a\n\n  b\n\n  - c"_s,
        u"- a\n  ***\n\n  b\n\n  - c"_s,
        u"> - a\n> - [ ] b\n\n| a |\n| --- |\n| 1 |"_s,
    };
    for (const QString &markdown : cases) {
        SCOPED_TRACE(markdown.toStdString());
        EditorFixture f(markdown);
        QTextDocument read;
        readMarkdown(read, markdown);
        const std::unique_ptr<QTextDocument> shown = f.editing->documentToSave();
        EXPECT_EQ(markdown::describe(*shown), markdown::describe(read));
        EXPECT_EQ(markdown::describeDepths(*shown, true), markdown::describeDepths(read, true));

        const QString saved = f.editing->assembledMarkdown();
        EditorFixture again(saved);
        const std::unique_ptr<QTextDocument> back = again.editing->documentToSave();
        EXPECT_EQ(markdown::describe(*back), markdown::describe(*shown)) << saved.toStdString();
        EXPECT_EQ(markdown::describeDepths(*back, true), markdown::describeDepths(*shown, true))
            << saved.toStdString();
        EXPECT_EQ(again.editing->assembledMarkdown(), saved);
    }
}

// Qt's reader gives some markdown a shape that no written markdown gives back (a further quoted task right
// under code in a quote, a rule holding text after a nested item with a quote after it). The editor shows it
// as Save stores it, every word kept, opened first or in a part loaded later; and it opens again as shown.
TEST(ReportSectionEditing, ASectionReadInAShapeNoMarkdownGivesShowsAsItSaves)
{
    const QString shapes[] = {u"- [ ] a\n  > \te\n  e"_s, u"- )\n  - @\n  ***\n  x\n  >a\n- T"_s};
    const auto words = [](const QString &text) { return QString(text).remove(QRegularExpression(u"\\s"_s)); };
    for (const QString &shape : shapes) {
        for (const bool later : {false, true}) {
            SCOPED_TRACE(shape.toStdString() + (later ? " in a later part" : ""));
            const QString markdown = later ? paragraphs(50, 1000) + u"\n\n"_s + shape : shape;
            EditorFixture f(markdown);
            const auto loadAll = [](ReportSectionEditing *editing) {
                QScrollBar *bar = editing->editor()->verticalScrollBar();
                return test::waitUntil([&] {
                    bar->setValue(bar->maximum());
                    return !editing->hasMoreChunks();
                });
            };
            ASSERT_EQ(f.editing->hasMoreChunks(), later);
            ASSERT_TRUE(loadAll(f.editing));
            const std::unique_ptr<QTextDocument> shown = f.editing->documentToSave();
            QTextDocument read;
            readMarkdown(read, markdown);
            EXPECT_EQ(words(shown->toPlainText()), words(read.toPlainText()));

            const QString saved = f.editing->assembledMarkdown();
            EditorFixture again(saved);
            ASSERT_TRUE(loadAll(again.editing));
            const std::unique_ptr<QTextDocument> back = again.editing->documentToSave();
            EXPECT_EQ(markdown::describe(*back), markdown::describe(*shown)) << saved.toStdString();
            EXPECT_EQ(markdown::describeDepths(*back, true), markdown::describeDepths(*shown, true))
                << saved.toStdString();
            EXPECT_EQ(again.editing->assembledMarkdown(), saved);
        }
    }
}

// An item holding an image alone shows, and stands with the items around it, opened or pasted: Qt's reader
// puts it, past a list's first item, one level deeper.
TEST(ReportSectionEditing, AnItemHoldingAnImageAloneShowsAsDeepAsItsList)
{
    const QString cases[] = {
        u"> - [ ] open\n> - [x] ![scan](scan.png)\n> - [ ] *elta*"_s,
        u"- a\n  - b\n  - ![s](s.png) ![t](t.png)\n- c"_s,
        u"- a\n  - ![scan](scan.png)\n  - **x**\n\nbreak"_s,
        u"- a\n  - b\n    - ![s](s.png)"_s,
        u"1. a\n   1. ![s](s.png)\n   2. ![t](t.png)"_s,
    };
    // Each line's depth, as the editor shows it.
    const auto depths = [](const QTextDocument &doc) {
        QList<int> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out << b.blockFormat().indent() + (b.textList() ? b.textList()->format().indent() : 0);
        return out;
    };
    for (const QString &markdown : cases) {
        SCOPED_TRACE(markdown.toStdString());
        QTextDocument plain;
        plain.setMarkdown(
            QString(markdown).replace(QRegularExpression(u"!\\[\\w+\\]\\(\\w+.png\\)"_s), u"i"_s));
        EditorFixture opened(markdown);
        QTextDocument *doc = opened.editing->editor()->document();
        EXPECT_EQ(depths(*doc), depths(plain));
        // The image's line shows, as high as a line of text.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            EXPECT_GE(doc->documentLayout()->blockBoundingRect(b).height(),
                      doc->documentLayout()->blockBoundingRect(doc->begin()).height())
                << b.blockNumber();
        EditorFixture pasted(QString{});
        pasted.editing->pasteMarkdown(markdown);
        EXPECT_EQ(depths(*pasted.editing->editor()->document()), depths(plain));
    }
}

TEST(ReportSectionEditing, EditsSaveAsMarkdownAndCancelRestoresTheSection)
{
    const QString body =
        u"# Title\n\nFirst 2024. line\n\n| a | b |\n| --- | --- |\n| 1 | 2 |\n\n```\ncode\n```"_s;
    EditorFixture f(body);
    QTextEdit *editor = f.editing->editor();
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(u"2025. typed # text | with <tag>"_s);
    editor->setTextCursor(cursor);

    const QString saved = f.editing->assembledMarkdown();
    QTextDocument back;
    back.setMarkdown(saved, kMarkdownFeatures);
    EXPECT_TRUE(saved.startsWith(u"# Title\n\n"_s)) << saved.toStdString();
    EXPECT_TRUE(back.toPlainText().contains(u"2025. typed # text | with <tag>"_s)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(u"```\ncode\n```"_s)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(u"| 1 | 2 |"_s)) << saved.toStdString();

    QSignalSpy cancelled(f.editing, &ReportSectionEditing::cancelEditing);
    QSignalSpy closed(f.editing, &ReportSectionEditing::closed);
    f.editing->cancel();
    EXPECT_EQ(cancelled.size(), 1);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_FALSE(closed.at(0).at(0).toBool());
    EXPECT_FALSE(editor->toPlainText().contains(u"typed"_s));
    // The history goes with the text it belonged to.
    EXPECT_FALSE(editor->document()->isUndoAvailable());
}

TEST(ReportSectionEditing, PasteExpandsShortCitationsAndReadsMarkdown)
{
    EditorFixture f(u"Start."_s);
    QTextEdit *editor = f.editing->editor();
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    QApplication::clipboard()->setText(
        u" See [p. 3](file_id:f1, file_name:Chart.pdf, page:3) and **bold**."_s);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    const QString saved = f.editing->assembledMarkdown();
    EXPECT_TRUE(saved.contains(u"file_id=f1"_s)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(u"file_name=Chart.pdf"_s)) << saved.toStdString();
    EXPECT_FALSE(saved.contains(u"file_id:"_s)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(u"**bold**"_s)) << saved.toStdString();

    // An empty clipboard changes nothing.
    const QString before = editor->toHtml();
    f.editing->pasteMarkdown(QString());
    EXPECT_EQ(editor->toHtml(), before);
}

TEST(ReportSectionEditing, VeilCoversWhileThisSectionSaves)
{
    EditorFixture f(u"text"_s, u"Summary"_s);
    auto veilShown = [&] {
        for (QWidget *child : f.editing->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->geometry() == f.editing->rect())
                return true;
        return false;
    };
    f.editing->setUpdatingHeader(u"Other"_s);
    EXPECT_FALSE(veilShown());
    f.editing->setUpdatingHeader(u"Summary"_s);
    EXPECT_TRUE(veilShown());
    f.editing->setUpdatingHeader(QString());
    EXPECT_FALSE(veilShown());
}

TEST(ReportSectionEditing, TypingGoesOnAfterAToolbarButtonInsideAnOverlay)
{
    // The editor lives in a sheet over the page; the layer of the sheet takes focus on a click, so a
    // toolbar button (which takes none) must not let the click carry focus away from the text.
    test::UiTestWindow w;
    auto *editing = new ReportSectionEditing(MarkdownSection{u"Findings"_s, u"Start"_s, 0, {}});
    editing->setMinimumSize(600, 300);
    w.host->showBottomSheet(editing);
    QTextEdit *editor = editing->editor();
    ASSERT_TRUE(test::waitUntil([&] { return editor->hasFocus(); }, std::chrono::seconds(2)));
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);

    QToolButton *bold = nullptr;
    for (auto *b : editing->findChildren<QToolButton *>())
        if (b->toolTip() == u"Bold"_s)
            bold = b;
    ASSERT_NE(bold, nullptr);
    QTest::mouseClick(bold, Qt::LeftButton);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), u" more"_s);

    EXPECT_EQ(editor->toPlainText(), u"Start more"_s);
    QTextCursor last(editor->document());
    last.movePosition(QTextCursor::End);
    EXPECT_GE(last.charFormat().fontWeight(), QFont::DemiBold);

    // A click on the frame around the text gives the keys back to the text as well.
    editor->clearFocus();
    QTest::mouseClick(editing, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(editor->hasFocus());
}

} // namespace
} // namespace vesparo
