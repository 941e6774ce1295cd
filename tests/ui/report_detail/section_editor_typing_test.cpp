// The section editor driven as a user drives it (keys, toolbar, clipboard): what is typed keeps a shape
// that markdown can hold, so that Save gives back what the editor showed.

#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/markdown_describe.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class Editor {
public:
    explicit Editor(const QString &markdown = {})
        : editing(std::make_unique<ReportSectionEditing>(MarkdownSection{u"Findings"_s, markdown, 0, {}}))
    {
        editing->resize(900, 500);
        editing->show();
    }

    QTextEdit *text() const { return editing->editor(); }
    void type(const QString &s) const { QTest::keyClicks(text(), s); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const { QTest::keyClick(text(), k, m); }
    void paste(const QString &s) const
    {
        QApplication::clipboard()->setText(s);
        key(Qt::Key_V, Qt::ControlModifier);
    }
    QToolButton *button(const QString &tip) const
    {
        for (auto *b : editing->findChildren<QToolButton *>())
            if (b->toolTip() == tip)
                return b;
        ADD_FAILURE() << "no button " << tip.toStdString();
        return nullptr;
    }
    void click(const QString &tip) const { QTest::mouseClick(button(tip), Qt::LeftButton); }
    // The heading picker's entries: 0 and 1 are the two heading levels, 2 a paragraph.
    void pickHeading(int entry) const
    {
        auto *picker = editing->findChild<QComboBox *>();
        ASSERT_TRUE(picker);
        picker->setCurrentIndex(entry);
        Q_EMIT picker->activated(entry);
    }
    // What is handed to the writer, as a reader of markdown sees it.
    std::string shape() const { return markdown::describe(*editing->documentToSave()).toStdString(); }
    std::string saved() const { return editing->assembledMarkdown().toStdString(); }

    std::unique_ptr<ReportSectionEditing> editing;
};

QTextBlock blockWith(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return b;
    return {};
}

void caretAtEndOf(Editor &e, const QString &text)
{
    QTextCursor end(blockWith(*e.text()->document(), text));
    end.movePosition(QTextCursor::EndOfBlock);
    e.text()->setTextCursor(end);
}

int quoteLevel(const QTextBlock &b) { return b.blockFormat().intProperty(QTextFormat::BlockQuoteLevel); }

// Each edit leaves the document in a shape markdown can write, and the saved section opens again as the
// editor showed it, and saves the same a second time.
TEST(SectionEditorTyping, EditsKeepAShapeMarkdownCanHold)
{
    struct Case {
        const char *name;
        std::function<void(Editor &)> edit;
        std::string shape; // what the writer is given, after the section's heading
    };
    const QList<Case> cases = {
        {"text typed after a pasted rule",
         [](Editor &e) {
             e.type(u"Before"_s);
             e.key(Qt::Key_Return);
             e.paste(u"---"_s);
             e.type(u"typed after the rule"_s);
         },
         "[h0 q0] {Before|}\n[h0 q0 rule] \n[h0 q0] {typed after the rule|}"},
        {"Enter on a rule opens a paragraph, not a second rule",
         [](Editor &e) {
             e.paste(u"---"_s);
             e.key(Qt::Key_Return);
             e.type(u"below"_s);
         },
         "[h0 q0 rule] \n[h0 q0] {below|}"},
        {"Backspace under a rule takes the rule away",
         [](Editor &e) {
             e.type(u"Before"_s);
             e.key(Qt::Key_Return);
             e.paste(u"---"_s);
             e.type(u"after"_s);
             e.key(Qt::Key_Home);
             e.key(Qt::Key_Backspace);
         },
         "[h0 q0] {Before|}\n[h0 q0] {after|}"},
        {"Backspace in a table's first cell under a rule keeps the table",
         [](Editor &e) {
             e.paste(u"---\n\n| a | b |\n|---|---|\n| 1 | 2 |"_s);
             QTextCursor cell(e.text()->document());
             cell.setPosition(int(e.text()->toPlainText().indexOf(u'a')));
             e.text()->setTextCursor(cell);
             e.key(Qt::Key_Backspace);
         },
         "[h0 q0 rule] \ntable 2x2 LL\n  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2|}"},
        {"a break at the end of a paragraph",
         [](Editor &e) {
             e.type(u"Findings"_s);
             e.key(Qt::Key_Return, Qt::ShiftModifier);
         },
         "[h0 q0] {Findings|}"},
        {"a numbered item that starts with a break",
         [](Editor &e) {
             e.click(u"Numbered list"_s);
             e.key(Qt::Key_Return, Qt::ShiftModifier);
             e.type(u"first"_s);
         },
         "[list -4 d1 L0#0 marker 0 h0 q0] {first|}"},
        {"a break inside a paragraph parts it",
         [](Editor &e) {
             e.type(u"a"_s);
             e.key(Qt::Key_Return, Qt::ShiftModifier);
             e.type(u"b"_s);
         },
         "[h0 q0] {a|}\n[h0 q0] {b|}"},
        {"a task item quoted from the toolbar",
         [](Editor &e) {
             e.paste(u"- [ ] t\n- [x] u"_s);
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.click(u"Quote"_s);
         },
         "[list -1 d1 L0#0 marker 1 h0 q0] {t|}\n[list bullet d1 L1#0 marker 2 h0 q1] {u|}"},
        {"a code block made a task item",
         [](Editor &e) {
             e.paste(u"```\ncode\n```"_s);
             e.click(u"Check list"_s);
         },
         "[h0 q0 code:] {code|c}"},
        {"inline code made bold stays plain code",
         [](Editor &e) {
             e.paste(u"a `c` b"_s);
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.click(u"Bold"_s);
         },
         "[h0 q0] {a|b}{ |}{c|c}{ |}{b|b}"},
        {"text struck where a block of code joined a paragraph stays plain code",
         [](Editor &e) {
             e.paste(u"> quoted"_s);
             e.paste(u"```\ncode\n```"_s);
             e.click(u"Strikethrough"_s);
             e.type(u"]"_s);
             e.key(Qt::Key_Delete);
             e.key(Qt::Key_Delete);
             e.key(Qt::Key_Down);
             e.type(u"aaa"_s);
         },
         "[h0 q1] {quoted|}{code]aaa|c}"},
        {"a heading quoted becomes quoted text",
         [](Editor &e) {
             e.paste(u"## Title"_s);
             e.click(u"Quote"_s);
         },
         "[h0 q1] {Title|}"},
        {"typed into a table cell after Enter",
         [](Editor &e) {
             e.paste(u"| a | b |\n|---|---|\n| 1 | 2 |"_s);
             QTextCursor cell(e.text()->document());
             cell.setPosition(int(e.text()->toPlainText().indexOf(u'2')) + 1);
             e.text()->setTextCursor(cell);
             e.key(Qt::Key_Return);
             e.type(u"c"_s);
         },
         "table 2x2 LL\n  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2 c|}"},
        {"a list and a table pasted into a table cell",
         [](Editor &e) {
             e.paste(u"| a | b |\n|---|---|\n| 1 | 2 |"_s);
             QTextCursor cell(e.text()->document());
             cell.setPosition(int(e.text()->toPlainText().indexOf(u'2')) + 1);
             e.text()->setTextCursor(cell);
             e.paste(u"- x\n- y"_s);
             e.paste(u"| c |\n|---|\n| 3 |"_s);
         },
         "table 2x2 LL\n  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2x y|}{c|b}{ 3|}"},
        {"typed into a table cell after a break",
         [](Editor &e) {
             e.paste(u"| a | b |\n|---|---|\n| 1 | 2 |"_s);
             e.key(Qt::Key_Left);
             e.key(Qt::Key_Return, Qt::ShiftModifier);
             e.type(u"c"_s);
         },
         "table 2x2 LL\n  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2 c|}"},
        {"a link right before bold",
         [](Editor &e) {
             e.paste(u"[link](https://x.test)"_s);
             e.paste(u"**bold** x"_s);
         },
         "[h0 q0] {link| a=https://x.test}{bold|b}{ x|}"},
        {"a heading picked on a rule leaves a rule",
         [](Editor &e) {
             e.type(u"a"_s);
             e.key(Qt::Key_Return);
             e.paste(u"---"_s);
             e.type(u"b"_s);
             e.key(Qt::Key_Up);
             e.pickHeading(0);
         },
         "[h0 q0] {a|}\n[h0 q0 rule] \n[h0 q0] {b|}"},
        {"a heading picked over a rule and the line after it",
         [](Editor &e) {
             e.type(u"a"_s);
             e.key(Qt::Key_Return);
             e.paste(u"---"_s);
             e.type(u"b"_s);
             e.key(Qt::Key_Up, Qt::ShiftModifier);
             e.pickHeading(0);
         },
         "[h0 q0] {a|}\n[h0 q0 rule] \n[h2 q0] {b|}"},
        {"a heading picked on code leaves code",
         [](Editor &e) {
             e.paste(u"```\ncode\n```"_s);
             e.pickHeading(1);
         },
         "[h0 q0 code:] {code|c}"},
        {"a heading picked on quoted code leaves quoted code",
         [](Editor &e) {
             e.paste(u"```\ncode\n```"_s);
             e.click(u"Quote"_s);
             e.pickHeading(1);
         },
         "[h0 q1 code:] {code|c}"},
        {"a nested list pasted into a quoted item goes in its quote",
         [](Editor &e) {
             e.paste(u"- x"_s);
             e.click(u"Quote"_s);
             e.key(Qt::Key_End);
             e.paste(u"- a\n  - b"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q1] {xa|}\n[list -1 d2 L1#0 marker 0 h0 q1] {b|}"},
        {"a list made in a table's cell",
         [](Editor &e) {
             e.paste(u"| a | b |\n|---|---|\n| 1 | 2 |"_s);
             QTextCursor cell(e.text()->document());
             cell.setPosition(int(e.text()->toPlainText().indexOf(u'a')));
             e.text()->setTextCursor(cell);
             e.click(u"Bulleted list"_s);
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.type(u"x"_s);
             e.click(u"Check list"_s);
         },
         "table 2x2 LL\n  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2|}\n"
         "[list -1 d1 L0#0 marker 1 h0 q0] {x|}"},
        {"an item emptied out of its list between an item and its nested list",
         [](Editor &e) {
             e.paste(u"- a\n  - b"_s);
             e.key(Qt::Key_Up);
             e.key(Qt::Key_End);
             e.key(Qt::Key_Return);
             e.key(Qt::Key_Return);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {a|}\n[list -1 d2 L1#0 marker 0 h0 q0] {b|}"},
        // An empty item is written as nothing: the list under it nests in no item.
        {"an item emptied above its nested list",
         [](Editor &e) {
             e.paste(u"- a\n  - b"_s);
             e.key(Qt::Key_Up);
             e.key(Qt::Key_End);
             e.key(Qt::Key_Backspace);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {b|}"},
        // Markdown keeps the table, and the list after it, in the numbered item: the numbered list goes on.
        {"a table pasted under an item a list nests in",
         [](Editor &e) {
             e.paste(u"1. one\n2. two"_s);
             e.key(Qt::Key_Up);
             e.paste(u"- a\n  - b"_s);
             e.key(Qt::Key_Up);
             e.paste(u"plain\n\nsecond"_s);
             e.paste(u"| a | b |\n|---|---|\n| 1 | 2 |"_s);
         },
         "[list -4 d1 L0#0 marker 0 h0 q0] {oneaplain|}\n[h0 q0] {second|}\ntable 2x2 LL\n  cell {a|}\n"
         "  cell {b|}\n  cell {1|}\n  cell {2|}\n[list -1 d1 L1#0 marker 0 h0 q0] {b|}\n"
         "[list -4 d1 L0#1 marker 0 h0 q0] {two|}"},
        // Markdown's reader drops the empty lines that open a fence: they stand before it, showing nothing.
        {"Return at the start of a block of code",
         [](Editor &e) {
             e.paste(u"```\ncode\n```"_s);
             e.key(Qt::Key_Home, Qt::ControlModifier);
             e.key(Qt::Key_Return);
             e.key(Qt::Key_Return);
         },
         "[h0 q0 code:] {code|c}"},
        {"a break at the start of a block of code",
         [](Editor &e) {
             e.paste(u"```\ncode\n```"_s);
             e.key(Qt::Key_Home, Qt::ControlModifier);
             e.key(Qt::Key_Return, Qt::ShiftModifier);
         },
         "[h0 q0 code:] {code|c}"},
        // The empty items these leave are written as nothing: the line after them is under no item.
        {"a rule pasted at the start of a numbered item",
         [](Editor &e) {
             e.paste(u"1. one\n2. two"_s);
             e.key(Qt::Key_Home, Qt::ControlModifier);
             e.paste(u"---"_s);
         },
         "[h0 q0 rule] \n[h0 q0] {one|}\n[list -4 d1 L0#0 marker 0 h0 q0] {two|}"},
        {"a paragraph pasted into the last item, then a table after it",
         [](Editor &e) {
             e.click(u"Check list"_s);
             e.type(u"tango"_s);
             e.key(Qt::Key_Return);
             e.key(Qt::Key_Up);
             e.key(Qt::Key_End);
             e.paste(u"# Heading one\n\ntext under"_s);
             e.paste(u"| a | b |\n|---|---|\n| 1 | 2 |"_s);
         },
         "[list -1 d1 L0#0 marker 1 h0 q0] {tangoHeading one|}\n[h0 q0] {text under|}\ntable 2x2 LL\n"
         "  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2|}"},
        // Markdown keeps a table between items of a list in the item before it, and the lines after it too.
        {"text after a table pasted into a numbered item",
         [](Editor &e) {
             e.paste(u"1. one\n   - n\n\n   | a | b |\n   |---|---|\n   | 1 | 2 |\n\n   after\n2. two"_s);
             caretAtEndOf(e, u"after"_s);
             e.type(u" it"_s);
         },
         "[list -4 d1 L0#0 marker 0 h0 q0] {one|}\n[list -1 d2 L1#0 marker 0 h0 q0] {n|}\ntable 2x2 LL\n"
         "  cell {a|}\n  cell {b|}\n  cell {1|}\n  cell {2|}\n[h0 q0] {after it|}\n[list -4 d1 L0#1 marker 0 "
         "h0 q0] {two|}"},
        // The rule ends the list above: the quoted list below nests nowhere, and the list nested in its
        // item goes in the item's quote.
        {"a rule pasted before a quoted list nested in an item",
         [](Editor &e) {
             e.paste(u"- a\n\n  > - b\n\n  - c"_s);
             caretAtEndOf(e, u"a"_s);
             e.paste(u"---"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {a|}\n[h0 q0 rule] \n[list -1 d1 L1#0 marker 0 h0 q1] {b|}\n"
         "[list -1 d2 L2#0 marker 0 h0 q1] {c|}"},
        {"a character typed on a rule's line, then undone",
         [](Editor &e) {
             e.paste(u"---"_s);
             e.type(u"]"_s);
             e.key(Qt::Key_Z, Qt::ControlModifier);
         },
         "[h0 q0 rule] "},
        // Typed emphasised and cleaned up in a step of its own, undo took back only the clean-up.
        {"a character typed into code after Italic, then undone",
         [](Editor &e) {
             e.paste(u"`oscar`"_s);
             e.click(u"Italic"_s);
             e.type(u"~"_s);
             e.key(Qt::Key_Z, Qt::ControlModifier);
         },
         "[h0 q0] {oscar|c}"},
        // Enter replaces the selection, also one that ends on an empty quoted line (where Qt's own Enter
        // would clear the formats of all it covers, a table's merged cells included, and keep it).
        {"Enter over a selection that ends on an empty line",
         [](Editor &e) {
             e.paste(u"intro **one**\n\n| a | b | c |\n|---|---|---|\n| 1 |  |  |"_s);
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.click(u"Quote"_s);
             QTextCursor c(e.text()->document());
             c.setPosition(int(e.text()->toPlainText().indexOf(u"ne"_s)));
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             e.text()->setTextCursor(c);
             e.key(Qt::Key_Return);
             e.type(u"x"_s);
         },
         "[h0 q0] {intro |}{o|b}\n[h0 q0] {x|b}"},
        {"Return over a selection that ends on an empty line after a merged cell",
         [](Editor &e) {
             e.paste(u"Before\n\n| a | b | c |\n|---|---|---|\n| 2025 |  |  |"_s);
             // The empty line after the table an item: Qt's Return there resets the line's formats.
             e.text()->moveCursor(QTextCursor::End);
             e.click(u"Bulleted list"_s);
             QTextCursor c(e.text()->document());
             c.setPosition(1);
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             e.text()->setTextCursor(c);
             e.key(Qt::Key_Return);
             e.type(u"x"_s);
         },
         "[h0 q0] {B|}\n[h0 q0] {x|}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor first(u"# Findings"_s);
        c.edit(first);
        const std::string shape = "[h1 q0] {Findings|}\n" + c.shape;
        EXPECT_EQ(first.shape(), shape);

        const std::string saved = first.saved();
        Editor reopened(QString::fromStdString(saved));
        EXPECT_EQ(reopened.shape(), shape) << saved;
        EXPECT_EQ(reopened.saved(), saved);
        // Every line stands as deep, and as far in, as it does once the saved text opens again.
        EXPECT_EQ(markdown::describeDepths(*reopened.editing->documentToSave(), true).toStdString(),
                  markdown::describeDepths(*first.editing->documentToSave(), true).toStdString())
            << saved;
    }
}

// Selects from the end of the text back to its start, so that the caret stands on the first line.
void selectAllBackwards(Editor &e)
{
    QTextCursor c(e.text()->document());
    c.movePosition(QTextCursor::End);
    c.setPosition(0, QTextCursor::KeepAnchor);
    e.text()->setTextCursor(c);
}

void caretIn(Editor &e, const QString &text)
{
    QTextCursor c(blockWith(*e.text()->document(), text));
    e.text()->setTextCursor(c);
}

// Each button over a selection changes its own property of each selected line and leaves the lines that
// cannot take it as they were: the format of the caret's line is never copied onto the others.
TEST(SectionEditorTyping, ToolbarButtonsOverASelectionOfSeveralKinds)
{
    const QString fourKinds = u"first line\n\n- item\n\nsecond line\n\n---"_s;
    const QString codeFirst = u"```\ncode\n```\n\ntext\n\n- item"_s;
    const QString headingListTable =
        u"## Heading\n\n- a\n- b\n\n| x | y |\n|---|---|\n| 1 | **2** |\n\nend"_s;
    struct Case {
        const char *name;
        QString markdown;
        std::function<void(Editor &)> edit;
        std::string shape;
    };
    const QList<Case> cases = {
        {"Bulleted list over text, an item, text and a rule", fourKinds,
         [](Editor &e) {
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.click(u"Bulleted list"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {first line|}\n[list -1 d1 L0#1 marker 0 h0 q0] {item|}\n"
         "[list -1 d1 L0#2 marker 0 h0 q0] {second line|}\n[h0 q0 rule] "},
        {"Bulleted list pressed twice takes the lines out again", fourKinds,
         [](Editor &e) {
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.click(u"Bulleted list"_s);
             e.click(u"Bulleted list"_s);
         },
         "[h0 q0] {first line|}\n[h0 q0] {item|}\n[h0 q0] {second line|}\n[h0 q0 rule] "},
        {"Numbered list with the caret on code", codeFirst,
         [](Editor &e) {
             selectAllBackwards(e);
             e.click(u"Numbered list"_s);
         },
         "[h0 q0 code:] {code|c}\n[list -4 d1 L0#0 marker 0 h0 q0] {text|}\n"
         "[list -4 d1 L0#1 marker 0 h0 q0] {item|}"},
        {"Check list with the caret on code", codeFirst,
         [](Editor &e) {
             selectAllBackwards(e);
             e.click(u"Check list"_s);
         },
         "[h0 q0 code:] {code|c}\n[list -1 d1 L0#0 marker 1 h0 q0] {text|}\n"
         "[list -1 d1 L0#1 marker 1 h0 q0] {item|}"},
        {"Quote with the caret on code", codeFirst,
         [](Editor &e) {
             selectAllBackwards(e);
             e.click(u"Quote"_s);
         },
         "[h0 q1 code:] {code|c}\n[h0 q1] {text|}\n[list -1 d1 L0#0 marker 0 h0 q1] {item|}"},
        {"Quote over a heading, a list and a table", headingListTable,
         [](Editor &e) {
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.click(u"Quote"_s);
         },
         "[h0 q1] {Heading|}\n[list -1 d1 L0#0 marker 0 h0 q1] {a|}\n[list -1 d1 L0#1 marker 0 h0 q1] {b|}\n"
         "table 2x2 LL\n  cell {x|}\n  cell {y|}\n  cell {1|}\n  cell {2|b}\n[h0 q1] {end|}"},
        {"a heading picked over text, an item and a table", headingListTable,
         [](Editor &e) {
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.pickHeading(1);
         },
         "[h3 q0] {Heading|}\n[h3 q0] {a|}\n[h3 q0] {b|}\n"
         "table 2x2 LL\n  cell {x|}\n  cell {y|}\n  cell {1|}\n  cell {2|b}\n[h3 q0] {end|}"},
        {"a heading picked in a header cell", headingListTable,
         [](Editor &e) {
             caretIn(e, u"x"_s);
             e.pickHeading(0);
             e.type(u"z"_s);
         },
         "[h2 q0] {Heading|}\n[list -1 d1 L0#0 marker 0 h0 q0] {a|}\n[list -1 d1 L0#1 marker 0 h0 q0] {b|}\n"
         "table 2x2 LL\n  cell {zx|}\n  cell {y|}\n  cell {1|}\n  cell {2|b}\n[h0 q0] {end|}"},
        {"Clear formatting over text, an image, a link and a table, undone and redone",
         u"**bold** ![i](a.png) [l](https://e.x)\n\n| x |\n|---|\n| *1* |\n\nend"_s,
         [](Editor &e) {
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.click(u"Clear formatting"_s);
             e.key(Qt::Key_Z, Qt::ControlModifier);
             e.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         "[h0 q0] {bold |}{a.png \"\" i|img}{ |}{l| a=https://e.x}\ntable 2x1 L\n  cell {x|}\n  cell {1|}\n"
         "[h0 q0] {end|}"},
        // Qt's reader makes the empty cells that end a row one cell spanning them: the span is the cell's own
        // format, which the text's plain one must not take over.
        {"Clear formatting over a row whose empty cells are one",
         u"| a | b | c |\n|---|---|---|\n| **1** |  |  |"_s,
         [](Editor &e) {
             e.key(Qt::Key_A, Qt::ControlModifier);
             e.click(u"Clear formatting"_s);
             // As the editor lays it out, too.
             const QTextTable *table = QTextCursor(blockWith(*e.text()->document(), u"1"_s)).currentTable();
             ASSERT_TRUE(table);
             EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 3);
         },
         "table 2x3 LLL\n  cell {a|}\n  cell {b|}\n  cell {c|}\n  cell {1|}\n  cell {1|}\n  cell {1|}"},
        {"a heading picked on an item takes it out of its list", headingListTable,
         [](Editor &e) {
             caretIn(e, u"b"_s);
             e.pickHeading(0);
         },
         "[h2 q0] {Heading|}\n[list -1 d1 L0#0 marker 0 h0 q0] {a|}\n[h2 q0] {b|}\n"
         "table 2x2 LL\n  cell {x|}\n  cell {y|}\n  cell {1|}\n  cell {2|b}\n[h0 q0] {end|}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor first(u"# Findings\n\n"_s + c.markdown);
        c.edit(first);
        const std::string shape = "[h1 q0] {Findings|}\n" + c.shape;
        EXPECT_EQ(first.shape(), shape);
        // What shows is what saves: no line shows a heading's size that is not a heading.
        for (QTextBlock b = first.text()->document()->begin(); b.isValid(); b = b.next()) {
            const bool heading =
                b.blockFormat().headingLevel() > 0 && !b.textList() && !QTextCursor(b).currentTable();
            for (auto it = b.begin(); !it.atEnd(); ++it)
                EXPECT_EQ(it.fragment().charFormat().hasProperty(QTextFormat::FontSizeAdjustment), heading)
                    << b.text().toStdString();
        }

        const std::string saved = first.saved();
        Editor reopened(QString::fromStdString(saved));
        EXPECT_EQ(reopened.shape(), shape) << saved;
        EXPECT_EQ(reopened.saved(), saved);
    }
}

// A paste puts its blocks in as they are, and keeps its images and link addresses wherever it lands.
TEST(SectionEditorTyping, PastesKeepTheirHeadingsImagesAndLinks)
{
    const QString table = u"| Date | Provider |\n|---|---|\n| 1 | 2 |"_s;
    struct Case {
        const char *name;
        QString markdown;
        std::function<void(Editor &)> edit;
        std::string shape;
    };
    const QList<Case> cases = {
        {"a heading and a paragraph after the last line", u"End."_s,
         [](Editor &e) {
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.key(Qt::Key_Return);
             e.paste(u"## Sub heading\n\nA paragraph."_s);
         },
         "[h0 q0] {End.|}\n[h2 q0] {Sub heading|}\n[h0 q0] {A paragraph.|}"},
        {"a heading in the middle of a line", u"before after"_s,
         [](Editor &e) {
             caretIn(e, u"before after"_s);
             for (int i = 0; i < 6; ++i)
                 e.key(Qt::Key_Right);
             e.paste(u"## Sub"_s);
         },
         "[h0 q0] {before|}\n[h2 q0] {Sub|}\n[h0 q0] {after|}"},
        {"a heading into an item is the item's text", u"- item"_s,
         [](Editor &e) {
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.paste(u"## Sub"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {itemSub|}"},
        {"an image at the end of a line of code", u"```\nlet x;\n```"_s,
         [](Editor &e) {
             caretIn(e, u"let x;"_s);
             e.key(Qt::Key_End);
             e.paste(u"![img](https://e.x/pic.png) after"_s);
         },
         "[h0 q0 code:] {let x;![img](https://e.x/pic.png) after|c}"},
        {"a link and lines into code", u"```\nlet x;\n```"_s,
         [](Editor &e) {
             caretIn(e, u"let x;"_s);
             e.key(Qt::Key_End);
             e.paste(u" [l](https://e.x)\n**b**"_s);
         },
         "[h0 q0 code:] {let x; [l](https://e.x)|c}\n[h0 q0 code:] {**b**|c}"},
        {"an item with an image and a link into a cell", table,
         [](Editor &e) {
             caretIn(e, u"2"_s);
             e.key(Qt::Key_End);
             e.paste(u"- item ![i](a.png) [l](https://e.x)"_s);
         },
         "table 2x2 LL\n  cell {Date|}\n  cell {Provider|}\n  cell {1|}\n"
         "  cell {2item |}{a.png \"\" i|img}{ |}{l| a=https://e.x}"},
        {"a heading into a cell", table,
         [](Editor &e) {
             caretIn(e, u"1"_s);
             e.key(Qt::Key_End);
             e.paste(u"## Sub"_s);
         },
         "table 2x2 LL\n  cell {Date|}\n  cell {Provider|}\n  cell {1Sub|}\n  cell {2|}"},
        // Right after an image the caret's format is the image's: what goes in there is text all the same.
        {"blocks into a cell right after an image",
         u"| Date | Note |\n|---|---|\n| 2024 | seen ![scan](scan.png) |"_s,
         [](Editor &e) {
             caretIn(e, u"seen \uFFFC"_s);
             e.key(Qt::Key_End);
             e.paste(u"| zqj |\n|:--|\n| *zqk* |\n1. [ ] [zql](https://e.x/zql)\n1. **zqm**"_s);
         },
         "table 2x2 LL\n  cell {Date|}\n  cell {Note|}\n  cell {2024|}\n"
         "  cell {seen |}{scan.png \"\" scan|img}{zqj|b}{ |}{zqk|i}{ |}{zql| a=https://e.x/zql}{ |}{zqm|b}"},
        {"a line into a paragraph right after an image", u"seen ![scan](scan.png)"_s,
         [](Editor &e) {
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.paste(u"zqj *zqk*"_s);
         },
         "[h0 q0] {seen |}{scan.png \"\" scan|img}{zqj |}{zqk|i}"},
        {"blocks into a paragraph right after an image", u"seen ![scan](scan.png)"_s,
         [](Editor &e) {
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.paste(u"zqj\n\n- zqk"_s);
         },
         "[h0 q0] {seen |}{scan.png \"\" scan|img}{zqj|}\n[list -1 d1 L0#0 marker 0 h0 q0] {zqk|}"},
        {"a line into an item right after an image", u"- seen ![scan](scan.png)"_s,
         [](Editor &e) {
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.paste(u"zqj"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {seen |}{scan.png \"\" scan|img}{zqj|}"},
        {"a heading into an item right after an image", u"- seen ![scan](scan.png)"_s,
         [](Editor &e) {
             e.key(Qt::Key_End, Qt::ControlModifier);
             e.paste(u"## zqj"_s);
         },
         "[list -1 d1 L0#0 marker 0 h0 q0] {seen |}{scan.png \"\" scan|img}{zqj|}"},
        {"typed right after an image", u"seen ![scan](scan.png)\n\n| a |\n|---|\n| ![i](i.png) |"_s,
         [](Editor &e) {
             caretIn(e, u"seen \uFFFC"_s);
             e.key(Qt::Key_End);
             e.type(u"zqj"_s);
             caretIn(e, u"\uFFFC"_s);
             e.key(Qt::Key_End);
             e.type(u" zqk"_s);
         },
         "[h0 q0] {seen |}{scan.png \"\" scan|img}{zqj|}\ntable 2x1 L\n  cell {a|}\n"
         "  cell {i.png \"\" i|img}{ zqk|}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor first(u"# Findings\n\n"_s + c.markdown);
        c.edit(first);
        const std::string shape = "[h1 q0] {Findings|}\n" + c.shape;
        EXPECT_EQ(first.shape(), shape);
        const std::string saved = first.saved();
        Editor reopened(QString::fromStdString(saved));
        EXPECT_EQ(reopened.shape(), shape) << saved;
        EXPECT_EQ(reopened.saved(), saved);
    }
}

// A table keeps what its text said that the editor cannot show: the alignment of a column whose body cells
// are empty, and the quote it stands in, whether it was opened, pasted or loaded as a later part.
TEST(SectionEditorTyping, TablesKeepTheirAlignmentsAndQuotes)
{
    const struct {
        const char *name;
        QString table;
        std::string written;
    } tables[] = {
        {"columns of empty body cells", u"| A | B | C |\n|:--|:-:|--:|\n| x |  |  |"_s,
         "| A | B | C |\n| --- | :-: | --: |\n| x |  |  |"},
        {"a header alone", u"| A | B |\n|:-:|--:|"_s, "| A | B |\n| :-: | --: |"},
        {"a quoted table", u"> | A | B |\n> |---|--:|\n> | x | y |"_s,
         "> | A | B |\n> | --- | --: |\n> | x | y |"},
        // After a quote Qt's reader puts the text of the first cell holding any on a second line of the
        // cell, which has no alignment.
        {"a first cell with text after a quote", u"> quoted\n\n|  |  |\n|--:|---|\n| x | y |"_s,
         "|  |  |\n| --: | --- |\n| x | y |"},
        // There it also indents that second line as deep as the lists the table stands in.
        {"a table after a quote in a nested item",
         u"- t\n  - c\n  > * b\n\n  | a | b |\n  | --- | --- |\n  | 1 | 2 |\n\n  after"_s,
         "| a | b |\n| --- | --- |\n| 1 | 2 |"},
    };
    const auto opened = [](const QString &table) {
        return std::make_unique<Editor>(u"# Findings\n\n"_s + table);
    };
    const auto pasted = [](const QString &table) {
        auto e = std::make_unique<Editor>(u"# Findings\n\nBefore."_s);
        e->key(Qt::Key_End, Qt::ControlModifier);
        e->key(Qt::Key_Return);
        e->paste(table);
        return e;
    };
    const auto loadedLater = [](const QString &table) {
        const QString filler =
            QString(u"Words of the first part. "_s).repeated(int(ReportSectionEditing::kChunkLimit / 25));
        auto e = std::make_unique<Editor>(u"# Findings\n\nIntro.\n\n"_s + filler + u"\n\n"_s + table);
        EXPECT_TRUE(e->editing->hasMoreChunks());
        // Select all takes in the whole section.
        e->key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_FALSE(e->editing->hasMoreChunks());
        e->key(Qt::Key_End, Qt::ControlModifier);
        return e;
    };
    const struct {
        const char *name;
        std::function<std::unique_ptr<Editor>(const QString &)> make;
    } ways[] = {{"opened", opened}, {"pasted", pasted}, {"loaded later", loadedLater}};
    for (const auto &way : ways) {
        for (const auto &t : tables) {
            SCOPED_TRACE(std::string(way.name) + ", " + t.name);
            const std::unique_ptr<Editor> e = way.make(t.table);
            const std::string saved = e->saved();
            EXPECT_NE(saved.find(t.written), std::string::npos) << saved;
            Editor reopened(QString::fromStdString(saved));
            EXPECT_EQ(reopened.saved(), saved);
            // Each cell opens as markdown writes it: one line, no deeper than the table.
            for (const Editor *shown : {e.get(), &reopened}) {
                const QTextDocument &doc = *shown->text()->document();
                for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
                    const auto *table = qobject_cast<QTextTable *>(it.currentFrame());
                    for (int c = 0; table && c < table->rows() * table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(c / table->columns(), c % table->columns());
                        const QTextBlock line = doc.findBlock(cell.firstPosition());
                        EXPECT_EQ(doc.findBlock(cell.lastPosition()), line) << "cell " << c;
                        EXPECT_EQ(line.blockFormat().indent(), 0) << "cell " << c;
                    }
                }
            }
        }
    }
}

// Undo steps back through the edits and redo brings every one of them back, also where the edits needed
// cleaning up (text typed next to code, text typed on a rule's line).
TEST(SectionEditorTyping, RedoGivesBackWhatUndoTookAway)
{
    struct Case {
        const char *name;
        QString markdown;
        std::function<void(Editor &)> edit;
        std::function<void(Editor &)> redo;
    };
    const auto redoKeys = [](Editor &e) {
        for (int i = 0; i < 5; ++i)
            e.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto redoButton = [](Editor &e) {
        for (int i = 0; i < 5; ++i)
            e.click(u"Redo"_s);
    };
    const auto afterCode = [](Editor &e) {
        e.key(Qt::Key_End, Qt::ControlModifier);
        e.type(u" first"_s);
        e.key(Qt::Key_Return);
        e.type(u"second line"_s);
    };
    const auto afterRule = [](Editor &e) {
        e.key(Qt::Key_End, Qt::ControlModifier);
        e.type(u"Before"_s);
        e.key(Qt::Key_Return);
        e.paste(u"---"_s);
        e.type(u"a"_s);
        e.key(Qt::Key_Return);
        e.type(u"b"_s);
    };
    const QString code = u"```\nlet x = 1;\n```\n\nEnd."_s;
    const QList<Case> cases = {
        {"text after code, redone with keys", code, afterCode, redoKeys},
        {"text after code, redone with the button", code, afterCode, redoButton},
        {"text after a pasted rule, redone with keys", QString(), afterRule, redoKeys},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e(u"# Findings\n\n"_s + c.markdown);
        const QString before = e.text()->toPlainText();
        c.edit(e);
        const QString typed = e.text()->toPlainText();
        const std::string saved = e.saved();
        for (int i = 0; i < 5; ++i)
            e.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(e.text()->toPlainText(), typed);
        c.redo(e);
        EXPECT_EQ(e.text()->toPlainText(), typed);
        EXPECT_EQ(e.saved(), saved);
        // And all the way back: a clean-up that made an edit of each undo would never let the history run
        // out.
        for (int i = 0; i < 100 && e.text()->document()->isUndoAvailable(); ++i)
            e.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.text()->toPlainText(), before);
    }
}

// A key and the clean-up of what it did are one step: undo gives back the text as it was before the key, as
// it showed and as it saved, and redo what the key made of it.
TEST(SectionEditorTyping, UndoTakesBackAKeyWithItsCleanUp)
{
    struct Case {
        const char *name;
        QString markdown;
        QString line; // where the caret goes: this line, at `at` (-1: its end)
        int at;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const QString headingAfterCode = u"> ```\n> code\n> ```\n\n## Heading"_s;
    const QList<Case> cases = {
        {"Backspace at the start of a heading after quoted code", headingAfterCode, u"Heading"_s, 0,
         Qt::Key_Backspace},
        {"Delete at the end of quoted code before a heading", headingAfterCode, u"code"_s, -1,
         Qt::Key_Delete},
        {"Tab at the start of a line of code", u"```\ncode\n```"_s, u"code"_s, 0, Qt::Key_Tab},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e(u"# Findings\n\n"_s + c.markdown);
        QTextCursor caret(blockWith(*e.text()->document(), c.line));
        ASSERT_FALSE(caret.isNull());
        caret.setPosition(c.at < 0 ? caret.block().position() + caret.block().length() - 1
                                   : caret.block().position() + c.at);
        e.text()->setTextCursor(caret);
        const QString text = e.text()->toPlainText();
        const std::string shape = e.shape();
        const std::string saved = e.saved();

        e.key(c.key, c.modifiers);
        const QString changed = e.text()->toPlainText();
        const std::string changedShape = e.shape();
        const std::string changedSaved = e.saved();
        ASSERT_NE(changed, text);

        e.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.text()->toPlainText(), text);
        EXPECT_EQ(e.shape(), shape);
        EXPECT_EQ(e.saved(), saved);

        e.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(e.text()->toPlainText(), changed);
        EXPECT_EQ(e.shape(), changedShape);
        EXPECT_EQ(e.saved(), changedSaved);
    }
}

// Qt clones an empty document with its one block's list, which the clone does not hold.
TEST(SectionEditorTyping, AnEmptyListSavesAsNothing)
{
    for (const QString &button : {u"Bulleted list"_s, u"Numbered list"_s, u"Check list"_s}) {
        SCOPED_TRACE(button.toStdString());
        Editor e(u"# Findings"_s);
        e.click(button);
        EXPECT_EQ(e.saved(), "# Findings");
    }
}

// The line after the heading takes its place on opening, keeping its own kind.
TEST(SectionEditorTyping, WhatFollowsTheHeadingOpensAndSavesAsItWas)
{
    for (const QString &markdown :
         {u"# Findings\n\n---\n\nbelow"_s, u"# Findings\n\n| a | b |\n| --- | --- |\n| 1 | 2 |"_s}) {
        SCOPED_TRACE(markdown.toStdString());
        Editor e(markdown);
        EXPECT_EQ(e.editing->heading(), u"Findings"_s);
        EXPECT_EQ(e.saved(), markdown.toStdString());
    }
}

TEST(SectionEditorTyping, QuotingAnItemSplitsItsListAndUndoTakesBothBack)
{
    Editor e;
    e.paste(u"1. one\n2. two\n3. three"_s);
    QTextDocument *doc = e.text()->document();
    QTextCursor cursor(blockWith(*doc, u"two"_s));
    e.text()->setTextCursor(cursor);
    e.click(u"Quote"_s);

    const QTextBlock one = blockWith(*doc, u"one"_s);
    const QTextBlock two = blockWith(*doc, u"two"_s);
    const QTextBlock three = blockWith(*doc, u"three"_s);
    EXPECT_EQ(quoteLevel(two), 1);
    ASSERT_NE(two.textList(), nullptr);
    ASSERT_NE(three.textList(), nullptr);
    EXPECT_NE(two.textList(), one.textList());
    EXPECT_NE(three.textList(), two.textList());
    EXPECT_EQ(three.textList()->format().style(), QTextListFormat::ListDecimal);

    // The quote and the split are one step.
    e.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(quoteLevel(blockWith(*doc, u"two"_s)), 0);
    EXPECT_EQ(blockWith(*doc, u"two"_s).textList(), blockWith(*doc, u"one"_s).textList());
}

// With no selection a format button changes the word the caret is inside, or else only what is typed next.
TEST(SectionEditorTyping, FormatButtonsWithoutASelection)
{
    {
        SCOPED_TRACE("caret just after a word");
        Editor e;
        e.type(u"word"_s);
        e.click(u"Bold"_s);
        EXPECT_TRUE(e.button(u"Bold"_s)->isChecked());
        e.type(u" more"_s);
        EXPECT_EQ(e.shape(), "[h0 q0] {word |}{more|b}");
    }
    {
        SCOPED_TRACE("caret inside a word");
        Editor e;
        e.type(u"some word"_s);
        e.key(Qt::Key_Left);
        e.key(Qt::Key_Left);
        e.click(u"Italic"_s);
        EXPECT_EQ(e.shape(), "[h0 q0] {some |}{word|i}");
        EXPECT_TRUE(e.button(u"Italic"_s)->isChecked());
        // Pressed again, the word is plain again.
        e.click(u"Italic"_s);
        EXPECT_EQ(e.shape(), "[h0 q0] {some word|}");
        EXPECT_FALSE(e.button(u"Italic"_s)->isChecked());
    }
    {
        SCOPED_TRACE("caret after a space");
        Editor e;
        e.type(u"one "_s);
        e.click(u"Strikethrough"_s);
        e.type(u"two"_s);
        EXPECT_EQ(e.shape(), "[h0 q0] {one |}{two|s}");
    }
}

TEST(SectionEditorTyping, FormatButtonsFollowTheCaret)
{
    Editor e(u"plain **bold** *italic* `code`"_s);
    QToolButton *bold = e.button(u"Bold"_s);
    QToolButton *italic = e.button(u"Italic"_s);
    QToolButton *code = e.button(u"Inline code"_s);
    auto caretAfter = [&](const QString &text) {
        QTextCursor c(e.text()->document());
        c.setPosition(int(e.text()->toPlainText().indexOf(text) + text.size()));
        e.text()->setTextCursor(c);
    };
    const struct {
        const char *after;
        bool bold, italic, code;
    } cases[] = {{"pla", false, false, false},
                 {"bo", true, false, false},
                 {"ita", false, true, false},
                 {"co", false, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after);
        caretAfter(QString::fromUtf8(c.after));
        EXPECT_EQ(bold->isChecked(), c.bold);
        EXPECT_EQ(italic->isChecked(), c.italic);
        EXPECT_EQ(code->isChecked(), c.code);
    }
    // Keys move the caret too.
    e.key(Qt::Key_Home);
    EXPECT_FALSE(code->isChecked());
}

// Nested lists pasted into an item split its list; the items after the paste stand where they save.
TEST(SectionEditorTyping, ItemsAfterAPastedNestedListShowAtTheDepthTheySave)
{
    const QList<QString> pastes = {
        u"## zqh\n\n![img](i.png) [l](https://e.x)\n\n| a |\n|---|\n| 1 |\n\n- n1\n  - n2\n    - n3"_s,
        u"- n1\n  - n2\n    - n3"_s,
    };
    for (const QString &paste : pastes) {
        SCOPED_TRACE(paste.toStdString());
        Editor e(u"# Findings\n\n- item one\n- item two\n\nPara end."_s);
        caretIn(e, u"item one"_s);
        e.key(Qt::Key_End);
        e.paste(paste);
        const QTextBlock two = blockWith(*e.text()->document(), u"item two"_s);
        ASSERT_TRUE(two.isValid());
        ASSERT_NE(two.textList(), nullptr);
        EXPECT_EQ(two.blockFormat().indent() + two.textList()->format().indent(), 1);

        const std::string saved = e.saved();
        Editor reopened(QString::fromStdString(saved));
        EXPECT_EQ(markdown::describeDepths(*reopened.text()->document()).toStdString(),
                  markdown::describeDepths(*e.text()->document()).toStdString())
            << saved;
        EXPECT_EQ(reopened.shape(), e.shape()) << saved;
    }
}

// A selection goes with the first Backspace or Delete, whatever the indent of the line the caret is on (Qt
// lowers that indent instead when the caret stands at the start of an indented line).
TEST(SectionEditorTyping, SelectAllThenBackspaceOrDeleteTakesEverything)
{
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        SCOPED_TRACE(key == Qt::Key_Backspace ? "Backspace" : "Delete");
        {
            SCOPED_TRACE("an empty quoted item last");
            Editor e;
            e.type(u"Some text here."_s);
            e.key(Qt::Key_End);
            e.click(u"Bulleted list"_s);
            e.key(Qt::Key_Return);
            e.click(u"Quote"_s);
            e.key(Qt::Key_A, Qt::ControlModifier);
            e.key(key);
            EXPECT_EQ(e.text()->toPlainText(), QString());
            // Nothing is left of the item or its quote either: the line shows as an empty section opens,
            // which is what the save gives back.
            const QTextBlock left = e.text()->document()->firstBlock();
            EXPECT_EQ(left.textList(), nullptr);
            EXPECT_EQ(left.blockFormat().indent(), 0);
            EXPECT_EQ(quoteLevel(left), 0);
            EXPECT_EQ(left.blockFormat().leftMargin(), 0);

            // One undo gives it all back.
            e.key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(e.text()->toPlainText(), u"Some text here.\n"_s);
            ASSERT_NE(e.text()->document()->lastBlock().textList(), nullptr);
            EXPECT_EQ(quoteLevel(e.text()->document()->lastBlock()), 1);
        }
        {
            // A paragraph under an item stands indented as deep as the item.
            SCOPED_TRACE("a selection that ends at the start of an indented line");
            Editor e(u"- a\n\n  para\n- b"_s);
            e.key(Qt::Key_Home, Qt::ControlModifier);
            e.key(Qt::Key_Down, Qt::ShiftModifier);
            ASSERT_TRUE(e.text()->textCursor().hasSelection());
            ASSERT_TRUE(e.text()->textCursor().atBlockStart());
            ASSERT_GT(e.text()->textCursor().blockFormat().indent(), 0);
            e.key(key);
            EXPECT_EQ(e.text()->toPlainText(), u"para\nb"_s);
        }
    }
}

// Markdown cannot say that a header is not bold, and Qt's reader makes bold only a header's first plain text:
// Bold over a header cell, or text typed into it, shows the weight the saved section opens with.
TEST(SectionEditorTyping, AHeaderCellShowsTheWeightItOpensWithOnceSaved)
{
    // Each header cell's text, each character followed by "*" where it shows bold.
    const auto headers = [](const QTextDocument &doc) {
        std::string out;
        for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
            const auto *table = qobject_cast<QTextTable *>(it.currentFrame());
            for (int c = 0; table && c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(0, c);
                for (int p = cell.firstPosition(); p < cell.lastPosition(); ++p) {
                    QTextCursor at(const_cast<QTextDocument *>(&doc));
                    at.setPosition(p + 1);
                    out += QString(doc.characterAt(p)).toStdString();
                    if (at.charFormat().fontWeight() >= QFont::DemiBold)
                        out += '*';
                }
                out += " | ";
            }
        }
        return out;
    };
    const auto headerCell = [](Editor &e, int column) {
        QTextTable *table = nullptr;
        const QTextDocument &doc = *e.text()->document();
        for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
            table = qobject_cast<QTextTable *>(it.currentFrame());
        return table ? table->cellAt(0, column) : QTextTableCell();
    };
    const struct {
        const char *name;
        std::function<void(Editor &)> edit;
    } edits[] = {
        {"bold over a header cell",
         [&](Editor &e) {
             const QTextTableCell cell = headerCell(e, 0);
             QTextCursor c = cell.firstCursorPosition();
             c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
             e.text()->setTextCursor(c);
             e.click(u"Bold"_s);
         }},
        {"italic typed at a header's end",
         [&](Editor &e) {
             e.text()->setTextCursor(headerCell(e, 1).lastCursorPosition());
             e.click(u"Italic"_s);
             e.type(u"x y"_s);
         }},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        Editor e(u"# Findings\n\n| Drug | Dose |\n|---|---|\n| aspirin | 81 |"_s);
        edit.edit(e);
        Editor reopened(QString::fromStdString(e.saved()));
        EXPECT_EQ(headers(*e.text()->document()), headers(*reopened.text()->document())) << e.saved();
    }
}

} // namespace
} // namespace vesparo
