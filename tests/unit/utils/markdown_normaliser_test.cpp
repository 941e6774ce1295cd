#include "utils/markdown_normaliser.h"

#include "utils/markdown_describe.h"
#include "utils/markdown_features.h"
#include "utils/markdown_writer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;
using vesparo::MarkdownNormaliser;

namespace {

QTextBlock blockWith(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return b;
    return {};
}

// The characters of a block whose heading size is still there.
bool showsHeadingSize(const QTextBlock &b)
{
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().intProperty(QTextFormat::FontSizeAdjustment) != 0)
            return true;
    return false;
}

// Shapes an edit can leave that Qt's reader never gives back, each brought to the nearest one it does.
TEST(MarkdownNormaliser, BringsEachShapeToOneMarkdownCanHold)
{
    struct Case {
        const char *name;
        QString markdown;
        std::function<void(QTextDocument &)> edit;
        std::string shape;
    };
    const QList<Case> cases = {
        {"text on a rule's line goes after the rule", u"a\n\n---"_s,
         [](QTextDocument &d) {
             QTextCursor c(d.lastBlock());
             c.insertText(u"typed"_s);
         },
         "[h0 q0] {a|}\n[h0 q0 rule] \n[h0 q0] {typed|}"},
        {"a heading in an item is the item's text", u"- item"_s,
         [](QTextDocument &d) {
             QTextBlockFormat h;
             h.setHeadingLevel(2);
             QTextCursor(d.begin()).mergeBlockFormat(h);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {item|}"},
        {"a heading in a quote leaves the quote", u"> quoted"_s,
         [](QTextDocument &d) {
             QTextBlockFormat h;
             h.setHeadingLevel(2);
             QTextCursor(d.begin()).mergeBlockFormat(h);
         },
         "[h2 q0] {quoted|}"},
        {"a heading's size on a paragraph goes", u"## Title\n\ntext"_s,
         [](QTextDocument &d) {
             // Backspace at the start of the paragraph: the heading's text joins it, in its size.
             QTextCursor c(blockWith(d, u"text"_s));
             c.deletePreviousChar();
             QTextBlockFormat plain;
             plain.setHeadingLevel(0);
             c.mergeBlockFormat(plain);
         },
         "[h0 q0] {Titletext|}"},
        {"an image in code stays as the markdown that names it",
         u"```\ncode\n```\n\n![pic](https://e.x/p.png) after"_s,
         [](QTextDocument &d) {
             QTextCursor c(d.begin());
             c.movePosition(QTextCursor::EndOfBlock);
             c.deleteChar();
         },
         "[h0 q0 code:] {code![pic](https://e.x/p.png) after|c}"},
        {"a link in code keeps its address", u"```\ncode\n```\n\n[l](https://e.x)"_s,
         [](QTextDocument &d) {
             QTextCursor c(d.begin());
             c.movePosition(QTextCursor::EndOfBlock);
             c.deleteChar();
         },
         "[h0 q0 code:] {code[l](https://e.x)|c}"},
        {"inline code holds no emphasis", u"a `c` b"_s,
         [](QTextDocument &d) {
             QTextCursor c(&d);
             c.select(QTextCursor::Document);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         },
         "[h0 q0] {a|b}{ |}{c|c}{ |}{b|b}"},
        {"a fence leaves the list it was put in", u"- a\n\n```\ncode\n```"_s,
         [](QTextDocument &d) { d.begin().textList()->add(d.lastBlock()); },
         "[list -1 d1 L0#0 marker 0 h0 q0] {a|}\n[h0 q0 code:] {code|c}"},
        {"a cell's second line goes on after a space", u"| a |\n|---|\n| 1 |"_s,
         [](QTextDocument &d) {
             QTextCursor c(blockWith(d, u"1"_s));
             c.movePosition(QTextCursor::EndOfBlock);
             c.insertBlock();
             c.insertText(u"2"_s);
         },
         "table 2x1 L\n  cell {a|}\n  cell {1 2|}"},
        // As Qt's reader puts it after a quote, where markdown is read without the clean-up (a paste).
        {"a header's text after an empty line opens its cell",
         u"> quote\n\n| `Date` | b |\n|---|---|\n| 1 | 2 |"_s,
         [](QTextDocument &d) { QTextCursor(blockWith(d, u"Date"_s)).insertBlock(); },
         "[h0 q1] {quote|}\ntable 2x2 LL\n  cell {Date|c}\n  cell {b|}\n  cell {1|}\n  cell {2|}"},
        {"a heading in a cell is the cell's text", u"| a |\n|---|\n| 1 |"_s,
         [](QTextDocument &d) {
             QTextBlockFormat h;
             h.setHeadingLevel(2);
             QTextCursor c(blockWith(d, u"1"_s));
             c.mergeBlockFormat(h);
             c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             c.mergeCharFormat(MarkdownNormaliser::headingCharFormat(2));
         },
         "table 2x1 L\n  cell {a|}\n  cell {1|}"},
        {"items quoted apart start a list of their own", u"1. one\n2. two\n3. three"_s,
         [](QTextDocument &d) {
             QTextBlockFormat f = blockWith(d, u"two"_s).blockFormat();
             MarkdownNormaliser::setQuoteLevel(f, 1);
             QTextCursor(blockWith(d, u"two"_s)).setBlockFormat(f);
         },
         "[list -4 d1 L0#0 marker 0 h0 q0] {one|}\n[list -4 d1 L1#0 marker 0 h0 q1] {two|}\n"
         "[list -4 d1 L2#0 marker 0 h0 q0] {three|}"},
        {"a quoted list ends at a line outside its quote", u"> - a\n> - b"_s,
         [](QTextDocument &d) {
             QTextCursor c(blockWith(d, u"a"_s));
             c.movePosition(QTextCursor::EndOfBlock);
             c.insertBlock(QTextBlockFormat(), QTextCharFormat());
             c.insertText(u"between"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q1] {a|}\n[h0 q0] {between|}\n[list -1 d1 L1#0 marker 0 h0 q1] {b|}"},
        {"a tab that opens a line of code goes to its column in spaces", u"```\naspirin  \t81\tmg\n```"_s,
         [](QTextDocument &d) {
             // Return before the blanks: the new line opens with them.
             QTextCursor c(d.begin());
             c.setPosition(d.begin().position() + 7);
             c.insertBlock();
         },
         "[h0 q0 code:] {aspirin|c}\n[h0 q0 code:] {    81\tmg|c}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        vesparo::readMarkdown(doc, c.markdown);
        c.edit(doc);
        EXPECT_TRUE(MarkdownNormaliser::normalise(doc));
        EXPECT_EQ(vesparo::markdown::describe(doc).toStdString(), c.shape);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() == 0 || QTextCursor(b).currentTable() || b.textList()) {
                EXPECT_FALSE(showsHeadingSize(b)) << b.text().toStdString();
            }
        }
        // What is in shape stays so.
        EXPECT_FALSE(MarkdownNormaliser::normalise(doc));
    }
}

// An empty item cannot be written and goes before writing: a list nested in it then nests in the item
// before, here one in a quote, and is written where it reads back as prepared.
TEST(MarkdownNormaliser, AListNestedInAnEmptiedItemIsWrittenWhereItReadsBack)
{
    QTextDocument doc;
    vesparo::readMarkdown(doc, u"> - quoted\n\n- emptied\n  - nested"_s);
    QTextCursor emptied(blockWith(doc, u"emptied"_s));
    emptied.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    emptied.removeSelectedText();
    MarkdownNormaliser::normalise(doc);

    MarkdownNormaliser::prepareForWriting(doc);
    EXPECT_EQ(vesparo::markdown::describe(doc).toStdString(),
              "[list -1 d1 L0#0 marker 0 h0 q1] {quoted|}\n[list -1 d2 L1#0 marker 0 h0 q1] {nested|}");
    const QString written = vesparo::MarkdownWriter::write(doc);
    QTextDocument back;
    vesparo::readMarkdown(back, written);
    EXPECT_EQ(vesparo::markdown::describe(back).toStdString(), vesparo::markdown::describe(doc).toStdString())
        << written.toStdString();
}

// A list whose first item is written as nothing (empty, here) begins, as written, at its next item: past a
// paragraph after the item it nested in, it nests in nothing and stands at the top.
TEST(MarkdownNormaliser, AListBeginningWithAnEmptyItemNestsWhereItsFirstWrittenItemDoes)
{
    QTextDocument doc;
    vesparo::readMarkdown(doc, u"- a\n  - x\n  - c"_s);
    QTextCursor cursor(blockWith(doc, u"x"_s));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertBlock();
    MarkdownNormaliser::takeOutOfList(cursor.block());
    cursor.insertText(u"b"_s);
    const QTextBlock c = blockWith(doc, u"c"_s);
    MarkdownNormaliser::normalise(doc, cursor.block().position(), c.position() + c.length() - 1);
    EXPECT_EQ(vesparo::markdown::describeDepths(doc, true).toStdString(), "a: 1 m0\nb: 0 m0\nc: 1 m0");
}

// Lines left after a list's last item that shows something stand at the margin; once an emptied item after
// them shows something again, the list goes on past them and all of them stand in the item before, however
// far from the edit, as the writer puts them there.
TEST(MarkdownNormaliser, LinesBetweenItemsOfAListTakenUpAgainStandInTheItemBefore)
{
    QTextDocument doc;
    vesparo::readMarkdown(doc, u"- alpha\n- bravo\n- delta\n- x"_s);
    MarkdownNormaliser::takeOutOfList(blockWith(doc, u"bravo"_s));
    MarkdownNormaliser::takeOutOfList(blockWith(doc, u"delta"_s));
    QTextCursor item(blockWith(doc, u"x"_s));
    item.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    item.removeSelectedText();
    MarkdownNormaliser::normalise(doc);
    ASSERT_EQ(vesparo::markdown::describeDepths(doc, true).toStdString(),
              "alpha: 1 m0\nbravo: 0 m0\ndelta: 0 m0");

    item.insertText(u"y"_s);
    MarkdownNormaliser::normalise(doc, item.position(), item.position());
    EXPECT_EQ(vesparo::markdown::describeDepths(doc, true).toStdString(),
              "alpha: 1 m0\nbravo: 1 m0\ndelta: 1 m0\ny: 1 m0");
    const QString written = vesparo::MarkdownWriter::write(doc);
    QTextDocument back;
    vesparo::readMarkdown(back, written);
    EXPECT_EQ(vesparo::markdown::describeDepths(back, true).toStdString(),
              vesparo::markdown::describeDepths(doc, true).toStdString())
        << written.toStdString();
}

// A document as Qt's reader gives it is in shape: the clean-up changes nothing and adds nothing to the undo
// history, so that it can run after any edit without dropping what is left to redo.
TEST(MarkdownNormaliser, LeavesADocumentInShapeUntouched)
{
    const QString markdowns[] = {
        u"```\nlet x = 1;\n```\n\nEnd."_s,
        u"```python\nprint('a')\n\nmore\n```"_s,
        u"Before\n\n---\n\nafter"_s,
        u"# Title\n\n## Sub\n\ntext **bold** *it* ~~s~~ `code` [l](https://e.x) ![i](a.png)"_s,
        u"> quoted\n> - item\n>   - nested"_s,
        u"1. one\n2. two\n\n- [ ] task\n- [x] done"_s,
        u"| Date | Provider |\n| --- | --- |\n| 2024 | **Dr** `x` |"_s,
    };
    for (const QString &markdown : markdowns) {
        SCOPED_TRACE(markdown.toStdString());
        QTextDocument doc;
        vesparo::readMarkdown(doc, markdown);
        QTextCursor(&doc).insertText(u"x"_s);
        const int steps = doc.availableUndoSteps();
        EXPECT_FALSE(MarkdownNormaliser::normalise(doc));
        EXPECT_EQ(doc.availableUndoSteps(), steps);
    }
}

// Each line is placed at the depth of the item it stands in, found by looking back over the items before it.
// Over a long text with no list in it that look went back to the start for every line: a paste of 400 KB
// took seconds. The time per line stays the same as the text grows (CPU time of this thread, so that other
// work on the machine does not count).
TEST(MarkdownNormaliser, TimeGrowsWithTheTextNotFaster)
{
    const auto text = [](int visits) {
        QString md;
        for (int i = 0; i < visits; ++i) {
            const QString n = QString::number(i);
            md += u"## Visit "_s + n + u"\n\nSeen by **Dr. Smith** for *follow up*, see [p. "_s + n +
                  u"](https://viewer.example/p"_s + n +
                  u").\n\n| Date | Finding |\n|---|---|\n| 2021 | tender |\n"
                  u"| 2022 | better |\n\n```\nvitals 120/80\n```\n\n> Quoted from the chart.\n\n"_s;
        }
        return md;
    };
    const auto cpuMs = [](const QString &markdown) {
        QTextDocument doc;
        vesparo::readMarkdown(doc, markdown);
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        MarkdownNormaliser::normalise(doc);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    };
    const double small = std::min(cpuMs(text(200)), cpuMs(text(200)));
    const double large = cpuMs(text(800));
    // Four times the text: four times the time where it grows with the text, sixteen where it grew with its
    // square.
    EXPECT_LT(large / small, 8.0) << small << " ms, then " << large << " ms";
}

} // namespace
