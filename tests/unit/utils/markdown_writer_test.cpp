#include "utils/markdown_writer.h"

#include "utils/markdown_describe.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;
using vesparo::kMarkdownFeatures;
using vesparo::MarkdownWriter;

namespace {

// What a reader sees of a document: block kinds, nesting, markers and runs with their formats. Qt carries
// a task marker over to blocks after a list, so markers count only inside lists.
// `boldShows`: false in a table's header, which every reader makes bold (Qt only some of its text).
QString describeBlock(const QTextBlock &b, bool boldShows = true)
{
    const QTextBlockFormat f = b.blockFormat();
    QString out = u"["_s;
    if (const QTextList *list = b.textList())
        out += u"list "_s + QString::number(list->format().style()) + u'/' +
               QString::number(list->format().indent()) + u'#' + QString::number(list->itemNumber(b)) +
               u" marker " + QString::number(int(f.marker())) + u' ';
    out += u"h"_s + QString::number(f.headingLevel()) + u" q"_s +
           QString::number(f.intProperty(QTextFormat::BlockQuoteLevel));
    if (f.hasProperty(QTextFormat::BlockCodeFence))
        out += u" code:"_s + f.stringProperty(QTextFormat::BlockCodeLanguage);
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        out += u" rule"_s;
    out += u"] "_s;
    struct Run {
        QTextCharFormat format;
        QString text;
        bool code;
    };
    std::vector<Run> runs;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat c = it.fragment().charFormat();
        runs.push_back({c, it.fragment().text(),
                        c.fontFixedPitch() || c.fontFamilies().toStringList().contains(u"monospace"_s)});
    }
    // Markdown has no blanks that open or close a block: Qt keeps them only beside code, or in a link of
    // blanks, where they do not show.
    const auto isBlank = [](QChar ch) { return ch == u' ' || ch == u'\t'; };
    if (!f.hasProperty(QTextFormat::BlockCodeFence)) {
        while (!runs.empty() && !runs.front().code && !runs.front().format.isImageFormat()) {
            QString &text = runs.front().text;
            while (!text.isEmpty() && isBlank(text.front()))
                text.remove(0, 1);
            if (!text.isEmpty())
                break;
            runs.erase(runs.begin());
        }
        while (!runs.empty() && !runs.back().code && !runs.back().format.isImageFormat()) {
            QString &text = runs.back().text;
            while (!text.isEmpty() && isBlank(text.back()))
                text.chop(1);
            if (!text.isEmpty())
                break;
            runs.pop_back();
        }
    }
    QString lastImage;
    for (const Run &run : runs) {
        const QTextCharFormat &c = run.format;
        if (c.isImageFormat()) {
            // Qt reads an image whose alt text holds an escape as one image per run of that text.
            const QTextImageFormat image = c.toImageFormat();
            const QString key = u"{img "_s + image.name() + u" \""_s +
                                image.stringProperty(QTextFormat::ImageTitle) + u"\"}"_s;
            if (key != lastImage)
                out += key;
            lastImage = key;
            continue;
        }
        lastImage.clear();
        out += u"{"_s + run.text + u"|"_s;
        // A heading's runs come out bold on their own: that weight says nothing about the text.
        if (c.fontWeight() >= QFont::DemiBold && f.headingLevel() == 0 && boldShows)
            out += u'b';
        if (c.fontItalic())
            out += u'i';
        if (c.fontStrikeOut())
            out += u's';
        if (run.code)
            out += u'c';
        if (c.isAnchor())
            out += u" a=" + c.anchorHref();
        out += u'}';
    }
    return out;
}

void describeFrame(QTextFrame *frame, QStringList &out)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            out << u"table %1x%2"_s.arg(table->rows()).arg(table->columns());
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QString text;
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                        if (ci.currentBlock().isValid())
                            text += describeBlock(ci.currentBlock(), r > 0).section(u"] "_s, 1);
                    // A body cell shows its column's alignment.
                    if (r > 0)
                        text += u" align "_s +
                                QString::number(int(cell.firstCursorPosition().blockFormat().alignment() &
                                                    Qt::AlignHorizontal_Mask));
                    out << u"  cell "_s + text;
                }
        } else if (QTextFrame *child = it.currentFrame()) {
            describeFrame(child, out);
        } else if (!it.currentBlock().text().isEmpty() ||
                   it.currentBlock().blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
                   it.currentBlock().blockFormat().hasProperty(
                       QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            out << describeBlock(it.currentBlock());
        }
    }
}

QString describe(const QTextDocument &doc)
{
    QStringList out;
    describeFrame(doc.rootFrame(), out);
    return out.join(u'\n');
}

// Read as the program reads (`readMarkdown`), written, and read back.
QString roundTrip(const QString &markdown, QString *written = nullptr)
{
    QTextDocument first;
    vesparo::readMarkdown(first, markdown);
    const QString out = MarkdownWriter::write(first);
    if (written)
        *written = out;
    QTextDocument second;
    vesparo::readMarkdown(second, out);
    EXPECT_EQ(describe(first).toStdString(), describe(second).toStdString()) << "written:\n"
                                                                             << out.toStdString();
    return out;
}

struct Construct {
    const char *name;
    const char *markdown;
};

class MarkdownRoundTrip : public testing::TestWithParam<Construct> {};

TEST_P(MarkdownRoundTrip, ReadsBackIntoTheSameDocument)
{
    QString written;
    roundTrip(QString::fromUtf8(GetParam().markdown), &written);
    // Written once more, the text is stable.
    QTextDocument again;
    vesparo::readMarkdown(again, written);
    EXPECT_EQ(MarkdownWriter::write(again).toStdString(), written.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, MarkdownRoundTrip,
    testing::Values(
        Construct{"headings", "# One\n\n## Two **bold**\n\n###### Six #\n\nbody"},
        Construct{"paragraphs",
                  "First paragraph that is much longer than eighty columns so that a wrapping writer "
                  "would break it somewhere in the middle - like here - and # there.\n\nSecond."},
        Construct{"nested_bullets", "- a\n  - b\n    - c\n  - d\n- e"},
        Construct{"fence_info_with_backslashes", "~~~ a\\\\\\\\b\\c\nx\n~~~"},
        Construct{"numbered_with_nested",
                  "1. one\n   - inner *x*\n   - inner 2\n2. two\n   1. deep\n   2. deeper\n3. "
                  "three"},
        Construct{"ten_items",
                  "1. a\n2. b\n3. c\n4. d\n5. e\n6. f\n7. g\n8. h\n9. i\n10. j\n    - under ten"},
        Construct{"tasks", "- [ ] open\n- [x] done\n- plain"},
        // A form feed or a vertical tab opens a task's text only from the line after its box.
        Construct{"task_text_opening_with_a_form_feed", "- [ ]\n\f]\n- [x]\n  \v*a*"},
        Construct{"quotes", "> quoted **text**\n>\n> > deeper\n\nafter"},
        Construct{"fenced_code", "```cpp\nint a = 1;\n\nauto s = \"```\";\n    indented\n```\n\ntext"},
        Construct{"tilde_code", "~~~\n`x` and ```\n~~~"}, Construct{"rule", "above\n\n---\n\nbelow"},
        Construct{"table_with_pipe", "| A | B \\| c |\n|:--|--:|\n| 1 | 2 \\| 3 |\n| **b** | `co|de` |"},
        Construct{"table_aligned", "| L | C | R | N |\n|:--|:-:|--:|---|\n| l | c | r | n |"},
        // Qt merges the empty cells that end a row into the cell before them: the column's alignment is
        // in the rows below.
        Construct{"table_aligned_below_a_row_of_merged_empty_cells",
                  "| L | C | R |\n|:--|:-:|--:|\n| x |  |  |\n| l | c | r |"},
        Construct{"nested_inline", "**bold *both* bold** and ~~strike **strong**~~ and `co*de` and ***x***"},
        Construct{
            "links",
            "[plain](https://a.b/c) and [**bold** link](https://a.b/d?x=1&y=2#f) and [p](<https://a.b/x y>)"},
        Construct{"citation",
                  "See [Report.pdf p3](https://viewer.example/f1/3#file_id=f1&file_name=Report%20A.pdf&page=3"
                  "&snippet=a%20%26%20b)."},
        Construct{"code_with_ticks", "use `` a`b `` or ``` `` ``` here"},
        Construct{"heading_with_link", "## [Heading **link**](https://x.y)"},
        // Qt reads each bullet as its own style, and two lists that follow each other stay two.
        Construct{"bullet_styles", "* circle\n* two\n\n+ square\n  - disc"},
        Construct{"adjacent_lists", "- a\n* b\n+ c\n- d\n\n1. one\n1) other"},
        Construct{"empty_item_holding_a_list", "- - c\n  - d\n- e"},
        Construct{"fence_language_beyond_ascii", "```café\nx\n```"},
        // Its bytes, read one by one, end in a no-break space (0xA0).
        Construct{"fence_language_of_a_character_ending_in_byte_a0", "```\xd6\xa0\nx\n```"},
        Construct{"fence_language_opening_with_the_fences_mark", "~~~~ ~~~x\na\n~~~~"},
        Construct{"quote_inside_an_item", "1. one\n   > - item\n   >   - deeper\n2. two\n\n> - a\n>   1. b"},
        Construct{"quote_after_an_items_marker", "- open\n- > quoted\n- plain"},
        // Qt reads a task's box only before any quote, and an item with no quote of its own takes the quotes
        // of the item before it.
        Construct{"quoted_tasks_after_a_quoted_item", "- one\n- > a\n- \\[x\\] b\n- [x] c\n- [ ] d"},
        // A quote under an item's text is read as the next item, with that item's box.
        Construct{"quote_under_a_tasks_text", "- [ ] `&`\n  > b\n  > c\n- [x] d\n  > e"},
        // A deeper quote right under it follows tightly: a blank line would take that item's box and list.
        Construct{"deeper_quote_under_a_quote_under_a_tasks_text", "- [ ] a\n  > b\n  > > c\n- e"},
        // Parted from the quoted item before it by an empty item, not a blank line, which would make the
        // list loose and take the text of a rule in it.
        Construct{"quoted_task_after_a_quoted_item_in_a_list_holding_a_rule_with_text",
                  "- e\n  ***\n  n\n- >a\n-\n- [ ] d"},
        // An item given the quote of the item before it, written quoted, would end the quote before the
        // rule, and the rule's text would go in a block of its own.
        Construct{"rule_with_text_after_an_item_given_the_quote_before", "- e\n- >a\n- &\n  ***\n  n"},
        Construct{"heading_and_paragraph_inside_an_item", "- a\n  - b\n\n  # Title\n\n  more of b\n- e"},
        Construct{"paragraph_before_a_list_nested_in_the_item", "- a\n\n  b\n  - d\n- e"},
        Construct{"paragraph_closing_a_nested_list", "- a\n  - b\n\n  p\n\n  - c\n- e"},
        Construct{"quoted_item_holding_an_unquoted_list", "- > t\n  1. o"},
        Construct{"quote_between_items_of_one_list",
                  "- one\n  > quoted\n\n- two\n  - x\n\n    > deeper\n- three"},
        Construct{"emphasis_ending_apart", "***a**.b* and ***c*.d** and ~~**e**.f~~"},
        Construct{"autolinks", "see https://a.b/c?d=1 and https://x.y)[z **now** www.a.b"},
        Construct{"links_without_a_destination", "[f]() and [*]()"},
        // Qt reads each line of code that opens an item as an item of its own, and later items of that
        // list take the code's block format.
        Construct{"code_opening_list_items", "- ```\n  a\n  b\n  ```\n- c"},
        Construct{"code_between_items_of_one_list", "- x\n\n  ```\n  a\n  ```\n- c"},
        Construct{"items_after_an_empty_item_of_code", "- ```\n\n- c\n- *d*"},
        // An empty line that ends an item's code is an item of its own, which shows.
        Construct{"empty_line_of_code_ending_an_item_before_a_table", "- ```\n  x\n\n| a |\n|---|"},
        // Qt hands an empty item's list to the item before it, and with it that item keeps the code's
        // block format in a list of its own; a paragraph right after such an empty item becomes an item.
        Construct{"item_given_its_list_by_an_empty_item_after_code", "- ```\n  c\n- x\n+"},
        Construct{"paragraph_after_an_item_given_its_list_after_code_and_a_rule",
                  "- ```\n  c\n- n\n- ***\n- x\n+\nz"},
        // Qt keeps the empty item's list pending after it: a list after it reads one level deeper.
        Construct{"list_after_a_paragraph_after_an_item_given_its_list_after_code",
                  "- ```\n  c\n- x\n+\nz\n\n- y"},
        Construct{"item_alone_under_an_item_given_its_list_after_code", "- ```\n  c\n- x\n+\nz\n\n-"},
        // Each such empty item leaves one more list open, so every list after it reads one level deeper.
        Construct{"items_alone_under_items_given_their_lists_one_after_another",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz"},
        // Headings after the last empty item of such a run take no list: the run is written as it is.
        Construct{"items_given_their_lists_one_after_another_before_a_heading",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n\n*\n# h"},
        // An empty item opening the text leaves its list open too: all after it reads one level deeper.
        Construct{"paragraph_after_an_item_given_its_list_after_code_all_nested",
                  "-\na\n- ```\n  -\n- e\n+\nz"},
        // A quote opening the list's first item goes in each item, and the hand-over with it.
        Construct{"item_given_its_list_after_code_in_a_list_opened_by_a_quote",
                  "- >a\n\n  b\n- ```\n  -\n- x\n+"},
        Construct{"paragraph_after_items_given_their_lists_one_after_another",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n\n*\ny\n\nq\n\n# h"},
        // The item nested under an item of the list of code keeps the list its empty item leaves pending
        // for the paragraph after it.
        Construct{"heading_after_a_nested_item_given_the_codes_format", "- ```\n  c\n- n\n-  *\n\n+*\n- "},
        Construct{"paragraph_after_a_nested_item_given_the_codes_format", "- ```\n  c\n- n\n-  *\n\n+*\n-z"},
        // A paragraph that takes such a pending list, then one that hands on one level deeper.
        Construct{"items_given_their_lists_in_pairs_one_level_deeper_each",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n\n`\n+\nz\n\n-\nzh"},
        // Or by lists that all nest deeper than it, each read one level deeper than written.
        Construct{"lists_nested_deeper_after_items_given_their_lists_one_after_another",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n\n- > q\n\np"},
        // Past headings, the list such an empty item leaves pending goes to the paragraph after them.
        Construct{"paragraph_past_a_heading_after_an_item_given_its_list",
                  "- ```\n  c\n- `\n+\nz\n\n*\n# h\n\np"},
        // Also at the end of a run, one level deeper than its first pair.
        Construct{"paragraph_past_a_heading_after_a_run_of_items_given_their_lists",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n\n*\n# y\nq"},
        // Or to a pair past them, one level deeper or as deep and going on with the run.
        Construct{"pairs_past_a_heading_after_an_item_given_its_list",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n-\nz\n\n-"},
        Construct{"a_run_going_on_past_a_heading_after_an_item_given_its_list",
                  "- ```\n  c\n- `\n+\nz\n\n-\nz\n-\nz\n\nz\n\n-\nzh"},
        // A quote or code takes such a pending list too, and so does an empty rule that ends the text, after
        // the paragraph or quote that took it or in its place.
        Construct{"quote_taking_the_list_an_item_given_its_list_after_code_leaves",
                  "- ```\n  c\n- `\n+\nz\n\n-\n>n"},
        Construct{"code_taking_the_list_an_item_given_its_list_after_code_leaves",
                  "- ```\n  c\n- `\n+\nz\n\n-\n~~~\na"},
        Construct{"empty_rule_taking_the_list_an_item_given_its_list_after_code_leaves",
                  "- ```\n  c\n- `\n+\nz\n\n-\n***"},
        Construct{"empty_rule_after_a_paragraph_taking_the_list_an_item_given_its_list_after_code_leaves",
                  "- ```\n  c\n- `\n+\nz\n\n-\nn\n***"},
        Construct{"empty_rule_after_a_quote_taking_the_list_an_item_given_its_list_after_code_leaves",
                  "- ```\n  c\n- `\n+\nz\n\n-\n>n\n***"},
        // The list an item given its list after code leaves pending goes on past an empty rule, as past
        // headings, to the paragraph after them.
        Construct{"paragraph_past_an_empty_rule_after_an_item_given_its_list_after_code",
                  "- ```\n  c\n- `\n+\n***\ni"},
        Construct{"paragraph_past_a_heading_and_an_empty_rule_after_an_item_given_its_list_after_code",
                  "- ```\n  c\n- `\n+\nz\n-\n***\ni"},
        // Past a paragraph or a rule under a quoted item of the list of code, the item goes in that list
        // still, for the hand-over.
        Construct{"item_given_its_list_after_code_past_a_paragraph_under_a_quoted_item",
                  "- ```\n  \n- >p\n  ***\n  &\n- `\n+"},
        Construct{"item_given_its_list_after_code_past_a_rule_under_a_quoted_item",
                  "- ```\n  \n- >p\n  ***\n  &\n  ***\n- `\n+"},
        Construct{"quote_opening_a_lists_first_item", ">- >e\n>- w"},
        // A paragraph closing a nested item, then a list begun in that item: Qt indents the list by the
        // item it was written in, and written outside it the list came out less indented, then moved on
        // the next save.
        Construct{"paragraph_between_nested_items_before_a_separate_list",
                  "- a\n  - c\n\n    p\n    - x\n- e"},
        // In a list begun in a quote, a paragraph closing a nested item stays in the item, with the blank
        // line before it quoted, or the quote and the list end there.
        Construct{"paragraph_between_items_of_a_quoted_list", "> - a\n>   - c\n>\n>     p\n>     - x\n> - e"},
        Construct{"table_between_items_of_one_list", "- a\n  - c\n\n    | A |\n    |---|\n    - x\n- e"},
        // After a quote Qt gives a header cell's first text no bold of its own.
        // After a quote Qt gives a header's first text no bold: the header is checked where it stands.
        Construct{"header_after_a_quote_with_a_link_before_bold",
                  "> q\n\n| **a** | *[l](https\\://x.test)**b*** |\n| --- | --- |\n| 1 | 2 |"},
        Construct{"table_after_a_list_that_opens_with_a_quote", "- > a\n- c\n\n| ( |\n| --- |"},
        Construct{"table_between_items_that_open_with_a_quote", "- > a\n- c\n\n  | x |\n  | --- |\n- e"},
        // A quote under the last item of a list with a rule holding text stays out of the item: there it
        // would make the list loose, and the rule would lose its text.
        Construct{"quote_under_the_last_item_of_a_list_with_a_rule_holding_text",
                  "- a\n  - c\n\n    p\n  ***\n  \"\n  >\x01"},
        // Qt makes a table right after an item's marker that item.
        Construct{"table_opening_list_items",
                  "- x\n- | a |\n  | --- |\n  | b |\n- e\n  - | c |\n    | --- |"},
        // Qt gives every item of a list the quote its first item opens with: written as a list begun in
        // the quote, the paragraph between the items could go in none of them, and the list ended.
        Construct{"paragraph_between_items_that_open_with_a_quote", "- > c\n\n  p\n  - x\n- e"},
        // Qt reads text right after a rule in a tight item into the rule's block.
        Construct{"text_after_a_rule_in_a_tight_item", "- a\n  - x\n    ***\n    2. z\n- b"},
        Construct{"text_after_a_rule_in_a_list_holding_another_rule", "- n\n- ***\n- x\n  ***\n  z"},
        Construct{"text_after_rules_after_the_last_item", "- a\n  ***\n  ***\n  t"},
        // A paragraph under a nested item stays there, or the list with the rule's text would read loose.
        Construct{"text_after_a_rule_in_an_item_after_a_nested_paragraph",
                  "- na\n  - c\n\n    p\n- x\n  ***\n  z"},
        // Qt reads the quote of a first item into the items after it: the rule goes in that quote too.
        Construct{"text_after_a_rule_in_a_list_begun_in_a_quote", "- > c\n- x\n  ***\n  2"},
        Construct{"text_after_a_rule_in_a_numbered_item_after_a_nested_paragraph",
                  "1. na\n   1. c\n\n      p\n\n      q\n2. x\n   ***\n   z"},
        Construct{"text_after_a_rule_before_a_nested_paragraph", "- a\n  ***\n  a\n  - c\n\n    p\n- b"},
        Construct{"text_after_a_rule_after_the_last_nested_paragraph", "- a\n  - c\n\n    p\n  ***\n  2"},
        Construct{"text_after_a_rule_after_a_nested_paragraph_before_the_next_item",
                  "- a\n  - c\n\n    p\n  ***\n  2\n- d"},
        Construct{"text_after_a_rule_after_a_nested_paragraph_before_a_list_of_its_own",
                  "- a\n  - c\n\n    p\n  ***\n    2\n  ***\n    - d"},
        Construct{"text_after_a_rule_after_a_paragraph_under_a_quoted_item",
                  "- a\n  - > c\n\n    p\n  ***\n  2"},
        // A paragraph under a nested item before an empty rule stays there too where a later item's rule
        // holds text: under the outer item, its blank line would make that list loose.
        Construct{"text_after_a_rule_after_a_paragraph_under_a_quoted_item_after_an_empty_rule",
                  "- a\n  - > c\n\n    p\n  ***\n- b\n  - > c\n\n    p\n  ***\n  2"},
        // A heading Qt makes of an item's text over an empty nested item follows the item before it tightly,
        // as a blank line would make the list loose and a later rule lose its text.
        Construct{"text_after_a_rule_in_a_list_holding_a_heading_read_from_items",
                  "- x\n- a\n  -\n- a\n  ***\n  2"},
        // Qt reads a rule in an item as no part of the list, and the list goes on after it.
        Construct{"rule_between_items_of_one_list", "- n\n- ***\n- x\n  1. y\n     ***\n  2. z"},
        Construct{"text_after_a_rule_after_a_nested_paragraph_in_a_list_with_another_such_rule",
                  "- a\n  - c\n\n    p\n  ***\n  2\n- p\n  ***\n  2\n- d"},
        Construct{"text_after_a_rule_after_nested_paragraphs_before_more_blocks",
                  "- a\n  - c\n\n    p c\n\n    p\n  ***\n  2\n- ***\n  2\n-\xff d"},
        // Qt gives an item the quote of the item before it, and takes a rule out of its quote.
        Construct{"rule_between_items_of_a_list_begun_in_a_quote", "- >n\n- ***\n- x\n  ***\n  z"},
        // An item given that quote with a rule holding text after it: quoted in its own text, the quote would
        // end before the rule and part it from its text.
        Construct{"rule_holding_text_after_an_item_given_the_quote_of_the_item_before",
                  "- `\n  >n\n- x\n  ***\n  c"},
        // After a quote ends in an item, Qt puts the next text in a block of its own even past a rule: the
        // paragraph follows that rule tightly, so the list stays tight for the rule holding text after it.
        Construct{"text_after_a_rule_after_a_paragraph_after_a_rule_under_a_quoted_item",
                  "- >p\n  ***\n  &\n  ***\n  q\n- e"},
        // The same in the last item of its list, with text after the list: no later item holds the blocks.
        Construct{"text_after_a_rule_after_a_paragraph_after_a_rule_under_the_last_quoted_item",
                  "- > p\n  ***\n  &\n  ***\n  q\n\nz"},
        // A list begun in an item right after a rule holding text there is a list of its own, as deep as the
        // nested list the rule ended: the rule is written where it ends that list.
        Construct{"new_list_after_a_rule_with_text_that_ends_a_nested_list",
                  "- a\n  - c\n  ***\n  t\n  - p\n- q"},
        // So does an empty one where a rule holding text follows that new list: at the top it would end
        // every list, and that rule would be read in none.
        Construct{"new_list_after_an_empty_rule_that_ends_a_nested_list_before_a_rule_with_text",
                  "- a\n  - c\n  ***\n  - p\n\n    X\n  ***\n  t\n\nz"},
        // One as deep as the outermost list (an empty item hands the paragraph its list) is parted from it
        // after the rule, which keeps its text.
        Construct{"new_list_after_a_rule_with_text_as_deep_as_the_outermost",
                  "- a\n  - c\n  ***\n  z\n\nh\n\n-"},
        // A paragraph after a rule under a quoted item, in a list whose next item (quoted too, as Qt reads
        // it) holds a rule with text: the list stays tight and that item's rule keeps its text.
        Construct{"text_after_a_rule_under_a_quoted_item_before_a_rule_with_text",
                  "- >p\n  ***\n  n\n- q\n  ***\n  n"},
        // Qt gives an item the quote of the one before it: written with that quote, the rule after it
        // would lose its text.
        Construct{"text_after_a_rule_in_an_item_quoted_as_the_one_before", "- `\n  >n\n- x\n  ***\n  c"},
        // An item's text over an empty nested item reads as a heading, in a list whose rule holds text: a
        // blank line around it would make the list loose.
        Construct{"heading_read_in_an_item_after_a_rule_with_text", "- a\n  ***\n  2\n- d\n  -\n- f"},
        Construct{"heading_read_in_an_item_before_a_rule_with_text", "- :\n- b\n  -\n  ***\n  &\n- x"},
        // A paragraph under a nested item makes that list loose: a rule with text after its last item goes in
        // the list around it.
        Construct{"rule_with_text_after_a_nested_list_made_loose", "- b\n  - c\n\n    p\n  - x\n  ***\n  5"},
        // Written with the quotes inside the items, a quoted list after a rule holding text begins unquoted
        // as deep as the list the rule is in: an empty heading parts them.
        Construct{"quoted_list_after_a_rule_with_text_under_a_quoted_nested_item",
                  "- a\n  - >c\n\n    p\n  ***\n  z\n>- q"}),
    [](const testing::TestParamInfo<Construct> &p) { return std::string(p.param.name); });

// Qt's reader pairs runs of "*" by its own rules: a run beside punctuation, escaped stars or a link's
// brackets, or a long run where bold and italic meet, must read back as the emphasis it stood for.
INSTANTIATE_TEST_SUITE_P(
    EmphasisBesideMarks, MarkdownRoundTrip,
    testing::Values(
        Construct{"italic_punctuation_then_bold_escaped_star", ";*.****\\*x***\\*"},
        Construct{"runs_of_three_beside_escaped_stars", "*_****,__***\\**"},
        Construct{"bold_and_italic_runs_beside_brackets", "**[***__>__,(***"},
        Construct{"runs_between_bracketed_text", "]\\__](http://x)***><***](http://x)__"},
        Construct{"strike_and_emphasis_around_brackets", "_.](http://x)~~***](http://x);***,__"},
        Construct{"bold_holding_italic_after_punctuation", " < *y]__,__~~*"},
        Construct{"italic_after_a_letter_before_an_address", "x*www.a.b![](http://x)x*>#\\_www.a.b"},
        Construct{"emphasis_after_a_link_to_an_address", "www.a.b&\\>*b*<#)"},
        Construct{"bold_over_an_address_after_italic", ")*y***http://a.b**"},
        Construct{"star_in_a_destination_beside_emphasis", "!&***www.a.b*y&<"},
        Construct{"italic_ending_in_an_address_with_a_star", "***,`*www.a.b\\****(]"},
        // Bold closed and opened again where italic ends, after a character that reads as a letter.
        Construct{"bold_reopened_where_italic_ends", "r*a b\xef\xbf\xbd****5 c*x***"},
        // A letter that opens an item or a quote cannot be written as a reference beside the mark.
        Construct{"italic_after_a_letter_opening_an_item", "- x[]()*.y*"},
        Construct{"italic_after_a_letter_opening_a_quote", "> x[]()*.y*"},
        // Form feeds and vertical tabs are blanks to the reader, but carry emphasis.
        Construct{"italic_through_code_before_a_form_feed", "*`b`\fk*"},
        Construct{"bold_ending_after_code_before_a_form_feed", "***g**`*`\fg*"},
        Construct{"bold_through_an_image_beside_a_vertical_tab", "**a ![i](x.png)\v b**"},
        Construct{"italic_after_an_image_opening_with_a_form_feed", "*![M!](x.png)\fi*"},
        Construct{"italic_of_a_vertical_tab_and_a_control_character", "*[]()\v\x19*"},
        Construct{"italic_ending_in_a_form_feed_between_letters", "a*x\f[]()*[]()b"},
        Construct{"italic_opening_with_a_vertical_tab_in_a_cell", "| *[]()\vx* |\n|--|"},
        Construct{"strikethrough_ending_in_a_form_feed", "~x\f[]()~ and ~~[]()\vy~~"},
        // Qt keeps a blank before code that opens the block, which the writer leaves out.
        Construct{"italic_in_bold_after_a_blank_and_code_opening_the_block", "`\n` ` `a**x[]()*.***"},
        // No empty link can stand in a link's text: the link is cut where the emphasis changes.
        Construct{"bold_reopened_before_a_control_character_in_a_link", "[****a***Y**\x07***i](u)"},
        // Qt keeps a tab after code that ends the block: the blank of the code is still the block's end.
        Construct{"emphasis_before_code_of_a_blank_and_a_tab", "****a***y**\x07***` `\t"},
        // The image's alt text holds an escape, which Qt reads as one image per run of that text.
        Construct{"emphasis_closed_and_reopened_around_an_image", "**b*s![a *b](x.png)F*b*d***"}),
    [](const testing::TestParamInfo<Construct> &p) { return std::string(p.param.name); });

// Marks Qt's reader takes in places the writer must keep them from.
INSTANTIATE_TEST_SUITE_P(
    MarksInTheWay, MarkdownRoundTrip,
    testing::Values(
        // Qt takes no run of more than 32 backticks as a code span's fence.
        Construct{"code_span_holding_a_long_backtick_run",
                  "a ``x````````````````````````````````````````y`` b"},
        Construct{"bang_before_a_link", "a\\![b](http://q)"},
        Construct{"angle_bracket_before_an_address", "\\<<http://a.b>"},
        Construct{"backtick_in_a_destination", "www.a.b`\\_]``__"},
        Construct{"backslash_ending_a_destination", "[a](http://q\\\\) b"},
        // A "|" splits a cell before the link or image in it is read.
        // A link of blanks ends the cell: its blanks are not written, or the cell would grow a blank.
        Construct{"cell_ending_in_a_link_of_blanks", "| A |\n|---|\n| a[ ](u) |"},
        Construct{"pipes_in_a_cells_destinations_and_title",
                  "| A | B |\n|---|---|\n| [l](<x\\|y>) | ![i](a\\|b \"t\\|u\") |"},
        // After indented code Qt reads a header cell's first text without its bold.
        Construct{"header_cell_without_bold", "    code\nx | A |\n|:--|--:|\n| 1 | 2 |"},
        // Qt keeps an object character of the text as text, where it otherwise stands for an image.
        Construct{"object_characters_as_text",
                  "\xef\xbf\xbc *a\xef\xbf\xbc* ![i](x.png)\xef\xbf\xbc\n\n```\n\xef\xbf\xbc\n```\n\n"
                  "| \xef\xbf\xbc |\n|---|\n| `\xef\xbf\xbc` |\n\n- \xef\xbf\xbc\n\n# \xef\xbf\xbc"}),
    [](const testing::TestParamInfo<Construct> &p) { return std::string(p.param.name); });

// An address read as a link to itself, holding what cannot go between angle brackets or what Qt read from
// broken text (U+FFFD), is written as a link whose text would be found as an address again.
INSTANTIATE_TEST_SUITE_P(
    AddressesLinkingToThemselves, MarkdownRoundTrip,
    testing::Values(Construct{"replacement_character_and_bracket", "http://a.b],\xef\xbf\xbd>"},
                    Construct{"replacement_character_in_a_sentence", "see http://a.b],\xef\xbf\xbd> now"},
                    Construct{"broken_byte_in_an_address", "see http://a.b],\xff> now"},
                    Construct{"www_address_with_replacement_character", "www.a.b\xef\xbf\xbd&>`"},
                    Construct{"address_inside_a_links_text", "[x http\\://a.b and www\\.c.d](http://q)"},
                    Construct{"escaped_address_stays_text", "http\\://a.b and www\\.c.d and e\\@f.g"}),
    [](const testing::TestParamInfo<Construct> &p) { return std::string(p.param.name); });

// Where Qt's reader hands a list to a block that shows none (a rule), only what a reader shows must come
// back: the description the writer itself is held to, and the text written again the same.
class MarkdownShownRoundTrip : public testing::TestWithParam<Construct> {};

TEST_P(MarkdownShownRoundTrip, ReadsBackShowingTheSame)
{
    QTextDocument first;
    vesparo::readMarkdown(first, QString::fromUtf8(GetParam().markdown));
    const QString written = MarkdownWriter::write(first);
    QTextDocument second;
    vesparo::readMarkdown(second, written);
    EXPECT_EQ(vesparo::markdown::describe(second).toStdString(),
              vesparo::markdown::describe(first).toStdString())
        << "written:\n"
        << written.toStdString();
    EXPECT_EQ(MarkdownWriter::write(second).toStdString(), written.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, MarkdownShownRoundTrip,
    testing::Values(
        // Qt gives a rule the text after it only in an item of a tight list: one with no item before it is
        // written in an item of its own.
        Construct{"text_after_a_rule_after_a_paragraph_of_a_quoted_item", "- >p\n  ***\n  &\n  ***\n  &"},
        Construct{"text_after_a_rule_under_an_empty_heading_in_an_item", "- #\n  ***\n  z"},
        Construct{"text_after_a_rule_under_a_heading_before_a_list", "- # h\n  ***\n  z\n- b\n- c"},
        Construct{"text_after_a_rule_under_an_empty_heading_before_a_heading", "- #\n  ***\n  z\n\nc\n-"},
        Construct{"text_after_a_rule_under_an_empty_heading_before_a_paragraph", "- #\n  ***\n  z\n\nc"},
        // Rules right after it were read in the same item: they go in it too, with or without text.
        Construct{"text_after_rules_one_after_another_under_a_heading_before_a_list",
                  "- # h\n  ***\n  &\n  ***\n  q\n- e"},
        Construct{"text_after_a_rule_under_an_empty_heading_before_an_empty_rule", "- #\n  ***\n  &\n***"},
        // The list the item left pending goes to the next block: code or a quote reads as its item, and an
        // empty item's hand-over nests a paragraph one level deeper. Each is written as the item after it.
        Construct{"text_after_a_rule_under_an_empty_heading_before_code", "- #\n  ***\n  &\n```\nq"},
        Construct{"text_after_a_rule_under_an_empty_heading_before_a_quote", "- #\n  ***\n  &\n>q"},
        Construct{"text_after_a_rule_under_an_empty_heading_before_a_list_one_level_deeper",
                  "- #\n  ***\n  z\n\nc\n\n-"},
        // A table opening an item is read outside it, and the rule after it keeps the text as in the item.
        Construct{"text_after_a_rule_after_a_table_opening_an_item", "- x\n  ---|\n  ***\n  z"},
        // A table after a heading or a paragraph in such an item, read there from an item of its own, is
        // written in one: a blank line before it would make the list loose, and the rule lose its text.
        Construct{"table_after_a_heading_in_a_list_where_a_rule_holds_text",
                  "- a\n  ***\n  2\n- d\n  --\n- f\n  ---|\n- f"},
        Construct{"table_after_a_paragraph_in_a_list_where_a_rule_holds_text",
                  "- a\n  ***\n  2\n  - c\n    ---|\n  x**\n  3\n  - d\n    ---|\n- f"},
        // Text the reader keeps apart from a rule after a quote in an item follows it tightly where an
        // earlier item's rule holds text: a blank line would make the list loose.
        Construct{"text_apart_from_a_rule_after_a_quote_below_a_rule_holding_text",
                  "- p\n  ***\n  2\n- >x\n  ***\n  2\n- d"},
        Construct{"table_item_before_a_quoted_item_in_a_list_where_a_rule_holds_text",
                  "- a\n  ***\n  3\n- d\n  ---|\n- >p"},
        // So does one where a quoted task under the item before reads as one only in a tight list.
        Construct{"text_apart_from_a_rule_after_a_quoted_task_under_an_item",
                  "- [ ] a\n  > b\n  ***\n  2\n- e"},
        // A rule holding text right after a quote in an item: the reader would give the text a block of
        // its own, had an empty heading not taken that.
        Construct{"rule_holding_text_right_after_a_quote_in_an_item", "- x\n- >x\n  #\n  ***\n  ]"},
        // Rules and the paragraph the reader keeps apart after a quote in an item stay in it where a rule
        // holding text follows, a quote and a list of their own after them.
        Construct{"rule_holding_text_after_text_apart_from_a_quote_before_a_list_of_its_own",
                  "- >a\n  ***\n  `\n  ***\n  a\n>)\n- a"},
        // Rules that lead to one holding text past an empty heading stay in the item with it.
        Construct{"rules_leading_past_an_empty_heading_to_one_holding_text",
                  "- a\n  ***\n  #\n  ***\n  |\n\n\n$"},
        // A deeper quote after an item in a list holding a quoted task follows tightly: a blank line would
        // make the list loose, and the task under the item before would read as no item.
        Construct{"deeper_quote_after_an_item_in_a_list_holding_a_quoted_task",
                  "- [ ] a\n  > b\n  >- [ ] a\n  > b\n  >  > c\n- e"},
        // A quote under rules in a task's item reads as the list's next item, with that item's box: it is
        // written there, not as a list of its own in the quote.
        Construct{"quoted_task_under_a_rule_in_a_task", "- [ ] p\n  ***\n  >x"},
        Construct{"quoted_task_under_a_rule_holding_text_in_a_task", "- [ ] a\n  ***\n  x\n  >b"},
        // A table after a quoted item's text in a list where a rule holds text goes in an item of its own
        // as after any item's text, in the list's quote where the list began in one: the reader keeps no
        // table in a quote.
        Construct{"table_after_a_quoted_items_text_in_a_list_where_a_rule_holds_text",
                  "- a\n  ***\n  2\n- > b\n  - | x |\n    | --- |\n- > e"},
        Construct{"table_in_a_list_begun_in_a_quote_where_a_rule_holds_text",
                  "- >c\n- [\n  ---|\n- e\n  ***\n  3"},
        // After a paragraph or code in the last item, a list of its own as deep would read as more of that
        // one's.
        Construct{"list_of_its_own_after_a_paragraph_in_the_last_item", "- c\n\n  :\n#\n- f"},
        Construct{"list_of_its_own_after_code_in_the_last_item", "- a\n\n  ```\n  x\n  ```\n#\n- f"},
        Construct{"nested_list_of_its_own_after_a_paragraph_in_the_last_item",
                  "- x\n  - c\n\n    p\n  #\n  - f"},
        // Qt reads a line break in an image's alt text into it.
        Construct{"image_alt_text_holding_a_line_break", "**b*s![  \n*|- ]()F*"},
        Construct{"image_alt_text_breaking_before_an_equals_sign", "> a ![x\\\n> =](u) b"},
        // Qt gives the rule whatever the paragraph after it holds, a form feed or a no-break space alone too.
        Construct{"rule_holding_a_form_feed", "- p\n  ***\n  \f\n- q"},
        Construct{"rule_holding_a_no_break_space", "- p\n  ***\n  \u00a0"},
        // Qt makes a heading of an item's text over an empty nested item's line ("- a", "  - ", "    p"
        // reads as "## ap") and leaves the rule after it its text, as in an item.
        Construct{"text_after_a_rule_after_a_heading_read_from_items", "- x\n- a\n  - \n    p\n  ***\n    2"},
        // Qt hands the format of code on to an item nested under the next item of a list of code.
        Construct{"item_of_code_format_nested_under_an_item_of_code", "- ```\n  _\n- x\n\n  +"},
        // A rule with text in a nested item, then a paragraph outside every list and a list that Qt nests
        // as deep (under the lists an empty item left open): the paragraph ends the lists between them,
        // and the rule stays in its item, past rules without text, and past rules with text that go in
        // that item with it.
        Construct{"text_after_a_rule_in_a_nested_item_before_a_paragraph_and_a_list_as_deep",
                  "- >p\n  ***\n- x\n* p\n  * \n&\n- x\n  ***\n  &\n\n&\n- q"},
        Construct{"text_after_a_rule_in_a_nested_item_before_a_rule_a_paragraph_and_a_list_as_deep",
                  "- >p\n  ***\n- x\n* p\n  * \n&\n- x\n  ***\n  &\n***\n&\n- q"},
        Construct{"text_after_rules_in_a_nested_item_before_a_paragraph_and_a_list_as_deep",
                  "- >p\n  ***\n- x\n* p\n  * \n&\n- x\n  ***\n  x\n  ***\n  &\n\n&\n- q"}),
    [](const testing::TestParamInfo<Construct> &p) { return std::string(p.param.name); });

// Qt's markdown parser misreads a paragraph after a rule in an item at some places in the text, by the byte
// (it ends the list there): the same blocks read back, and write themselves again, wherever the text before
// them puts them.
TEST(MarkdownWriter, BlocksTheParserMisreadsAtSomePlacesReadBackWhereverTheyStand)
{
    for (int before = 240; before <= 270; ++before) {
        SCOPED_TRACE(before);
        // An extra blank line, which the writer leaves out, moves the blocks one place on.
        const QString markdown = QString(before, u'p') + u"\n\n\n- L\n  ***\n\n  delta\n\n- Title"_s;
        const QString written = roundTrip(markdown);
        QTextDocument again;
        vesparo::readMarkdown(again, written);
        EXPECT_EQ(MarkdownWriter::write(again).toStdString(), written.toStdString());
    }
}

// Qt's markdown parser ends a list at a line of an item after a blank line when the block before that line
// ended on its own line, or a second blank line came first, and the byte at which that block's last line
// stands is one of a few: every list here reads whole wherever the text before puts it.
TEST(MarkdownReading, ListsReadWholeWhereverTheTextBeforePutsThem)
{
    const std::pair<const char *, QString> cases[] = {
        {"rule", u"- one\n\n  ---\n\n  e\n- two\n"_s},
        {"rule_in_a_numbered_item", u"1. one\n\n   ---\n\n   e\n2. two\n"_s},
        {"rule_after_a_nested_list", u"- one\n  - n\n\n  s\n\n  ***\n\n  e\n- two\n"_s},
        {"heading_in_a_task", u"- [ ] one\n\n  ## h\u00e9\n\n  e\n- two\n"_s},
        {"underlined_heading", u"- one\n\n  h\n  ===\n\n  e\n- two\n"_s},
        {"code", u"- one\n  ```\n  c\u20ac\n  ```\n\n  e\n- two\n"_s},
        {"two_blank_lines", u"- one\n\n  \U0001F600 s\n\n\n  e\n- two\n"_s},
        {"windows_line_ends", u"- one\r\n\r\n  ---\r\n\r\n  e\r\n- two\r\n"_s},
    };
    for (const auto &[name, body] : cases) {
        SCOPED_TRACE(name);
        for (int before = 0; before < 300; ++before) {
            QTextDocument doc;
            vesparo::readMarkdown(doc, QString(before, u'p') + u"\n\n"_s + body);
            QTextBlock one, e, two;
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
                const QString text = b.text().trimmed();
                if (text == u"one"_s)
                    one = b;
                else if (text == u"e"_s)
                    e = b;
                else if (text == u"two"_s)
                    two = b;
            }
            ASSERT_TRUE(one.textList()) << before;
            EXPECT_EQ(two.textList(), one.textList()) << before;
            EXPECT_EQ(e.blockFormat().indent(), 1) << before;
        }
    }
}

// Text a reviewer typed comes back as typed: each line is one paragraph of plain text in the editor.
TEST(MarkdownWriter, TypedTextComesBackAsTyped)
{
    const QStringList typed = {
        u"2024. was a good year"_s,
        u"1) not a list"_s,
        u"# not a heading"_s,
        u"- not a bullet"_s,
        u"+ nor this"_s,
        u"> not a quote"_s,
        u"=== not a rule"_s,
        u"---"_s,
        u"***"_s,
        u"a | b | c"_s,
        u"<tag> stays text, &lt;tag&gt; too, and &amp; &#39;"_s,
        u"back\\slash, \\. and \\* and `tick` and *star* and _under_ snake_case"_s,
        u"[not a link](x) ![nor an image](y)"_s,
        u"~~not struck~~ and ~one~"_s,
        u"trailing # hash #"_s,
        u"https://autolink.example is fine"_s,
        // The character Qt stands an image in for, typed or pasted as text, is text.
        u"\uFFFC object \uFFFC character\uFFFC"_s,
    };
    for (const QString &line : typed) {
        QTextDocument doc;
        QTextCursor(&doc).insertText(line);
        const QString written = MarkdownWriter::write(doc);
        QTextDocument back;
        back.setMarkdown(written, kMarkdownFeatures);
        EXPECT_EQ(back.toPlainText().toStdString(), line.toStdString())
            << "written: " << written.toStdString();
        EXPECT_EQ(back.blockCount(), 1) << written.toStdString();
        EXPECT_EQ(back.begin().blockFormat().headingLevel(), 0) << written.toStdString();
        EXPECT_EQ(back.begin().textList(), nullptr) << written.toStdString();
        EXPECT_FALSE(back.begin().blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            << written.toStdString();
    }
}

TEST(MarkdownWriter, TypedTextInACellAndAHeadingKeepsItsPipesAndHashes)
{
    QTextDocument doc;
    doc.setMarkdown(u"| A | B |\n|---|---|\n| x | y |\n\n## Title"_s, kMarkdownFeatures);
    QTextTable *table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if ((table = qobject_cast<QTextTable *>(it.currentFrame())))
            break;
    ASSERT_NE(table, nullptr);
    QTextCursor cell = table->cellAt(1, 0).lastCursorPosition();
    cell.insertText(u" | more <b> 1. x"_s);
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertText(u" #"_s);

    const QString written = MarkdownWriter::write(doc);
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    EXPECT_EQ(describe(back).toStdString(), describe(doc).toStdString()) << written.toStdString();
}

// Markdown has no leading blanks; they must not turn a line into an indented code block.
TEST(MarkdownWriter, LeadingBlanksNeverMakeCode)
{
    for (const QString &line : {u"    four blanks"_s, u"\t\ttabs"_s}) {
        QTextDocument doc;
        QTextCursor(&doc).insertText(line);
        QTextDocument back;
        back.setMarkdown(MarkdownWriter::write(doc), kMarkdownFeatures);
        EXPECT_EQ(back.toPlainText(), line.trimmed());
        EXPECT_FALSE(back.begin().blockFormat().hasProperty(QTextFormat::BlockCodeFence));
    }
}

// Images are never loaded, but their markdown comes back: text, address and title. Each image is one
// character: an alt text that had formatting or escapes, which Qt reads as one image per run, reads as the
// one image it was, and the same image twice side by side stays two.
TEST(MarkdownWriter, ImagesKeepTheirTextAddressAndTitle)
{
    struct Case {
        QString markdown;
        QString written;
        int images;
    };
    const Case cases[] = {
        {u"![MRI axial view](mri.png)"_s, u"![MRI axial view](mri.png)"_s, 1},
        {u"a ![MRI *axial* view](scans/mri%201.png \"Axial \\\"T2\\\"\") b"_s,
         u"a ![MRI axial view](scans/mri%201.png \"Axial \\\"T2\\\"\") b"_s, 1},
        {u"![x\\_1 \\[b\\]](<a b.png>) and ![y](y.png) ![y](y.png) ![MRI \\~\\~ x](m.png)"_s,
         u"![x\\_1 \\[b\\]](<a b.png>) and ![y](y.png) ![y](y.png) ![MRI \\~\\~ x](m.png)"_s, 4},
        {u"| A |\n|---|\n| ![c\\|d](c.png) |"_s, u"| A |\n| --- |\n| ![c\\|d](c.png) |"_s, 1},
        {u"- ![a](x.png \"two\n  lines\")"_s, u"- ![a](x.png \"two\n  lines\")"_s, 1},
        // A "`" in the title, and one in the text after it that would close the code it opened.
        {u"![a](x.png \"t`e\") and ``b"_s, u"![a](x.png \"t\\`e\") and \\`\\`b"_s, 1},
        // Side by side, whether alike or not, split or not.
        {u"Scans ![scan](s.png)![scan](s.png) end"_s, u"Scans ![scan](s.png)![scan](s.png) end"_s, 2},
        {u"![a *b*](s.png)![a *b*](s.png)![a](s.png)"_s, u"![a b](s.png)![a b](s.png)![a](s.png)"_s, 3},
        {u"`![a](s.png)` \\![a](s.png)![a \\~](s.png)"_s, u"`![a](s.png)` \\![a](s.png)![a \\~](s.png)"_s, 1},
    };
    const auto images = [](const QTextDocument &doc) {
        return int(doc.toRawText().count(QChar::ObjectReplacementCharacter));
    };
    for (const auto &[markdown, expected, count] : cases) {
        SCOPED_TRACE(markdown.toStdString());
        QTextDocument doc;
        vesparo::readMarkdown(doc, markdown);
        EXPECT_EQ(images(doc), count);
        const QString written = MarkdownWriter::write(doc);
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        QTextDocument again;
        vesparo::readMarkdown(again, written);
        EXPECT_EQ(images(again), count);
        EXPECT_EQ(MarkdownWriter::write(again).toStdString(), expected.toStdString());
    }
}

// An item left empty in the editor cannot be written: Qt would drop it and hand its list to the
// paragraph before it, and a lone "-" under a paragraph reads as a heading.
TEST(MarkdownWriter, EmptyListItemsAreLeftOut)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(u"Findings"_s);
    cursor.insertBlock();
    cursor.insertList(QTextListFormat::ListDisc);
    const QString written = MarkdownWriter::write(doc);
    EXPECT_EQ(written.toStdString(), "Findings");
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    EXPECT_EQ(back.begin().textList(), nullptr);
    EXPECT_EQ(back.begin().blockFormat().headingLevel(), 0);
}

// What an editor opens a section as: Qt's reading where the writer gives that back, and otherwise the
// reading of what the writer gives, which then saves as it shows. Qt gives the others a shape that no
// written markdown gives: a further quoted task right under code in a quote, a rule holding text after a
// nested item, a quote right after it, and lists after one handed on by an empty item.
TEST(MarkdownWriter, ReadAsSavedShowsWhatSavingGivesBack)
{
    struct Case {
        QString markdown;
        bool asRead;
    };
    const Case cases[] = {
        {u"# T\n\n- a\n  - b\n\n> q\n\n| a |\n| --- |\n| 1 |"_s, true},
        {u"- [ ] a\n  > \te\n  e"_s, false},
        {u"- )\n  - @\n  ***\n  x\n  >a\n- T"_s, false},
        // An item given the code's format by the items before it, then a list as deep that takes no part in
        // that hand-over: written with the hand-over, that list read deeper under an empty item of code.
        {u"- ```\n  c\n- n\r+\nu\\\n|"_s, false},
        {u"- ```\n  c\n- n\n>-\r>\""_s, false},
        {u"- ```\n  c\n- n\r+\n```\n\x7f"_s, false},
    };
    const auto words = [](const QTextDocument &doc) {
        return doc.toPlainText().remove(QRegularExpression(u"\\s"_s));
    };
    for (const auto &[markdown, asRead] : cases) {
        SCOPED_TRACE(markdown.toStdString());
        QTextDocument read;
        vesparo::readMarkdown(read, markdown);
        QTextDocument shown;
        const QString text = MarkdownWriter::readAsSaved(shown, markdown);
        EXPECT_EQ(text == markdown, asRead) << text.toStdString();
        EXPECT_EQ(describe(shown) == describe(read), asRead);
        EXPECT_EQ(words(shown), words(read));
        QTextDocument reopened;
        vesparo::readMarkdown(reopened, MarkdownWriter::write(shown));
        EXPECT_EQ(describe(reopened).toStdString(), describe(shown).toStdString());
        EXPECT_EQ(vesparo::markdown::describeDepths(reopened, true).toStdString(),
                  vesparo::markdown::describeDepths(shown, true).toStdString());
    }
}

// Read back the same as the reader sees it (list indents and runs Qt splits by what it does not show left
// out, where no markdown can give them back exactly), and written the same again.
void expectSameToTheReader(const QString &markdown)
{
    QTextDocument doc;
    doc.setMarkdown(markdown, kMarkdownFeatures);
    const QString written = MarkdownWriter::write(doc);
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    EXPECT_EQ(vesparo::markdown::describe(back).toStdString(), vesparo::markdown::describe(doc).toStdString())
        << "markdown:\n"
        << markdown.toStdString() << "\nwritten:\n"
        << written.toStdString();
    EXPECT_EQ(MarkdownWriter::write(back).toStdString(), written.toStdString());
}

// A paragraph, code or a quote under a list's last item shows in that item, as deep as it: it is saved
// there too, and does not move to the margin the next time the text is opened. Nor does a quote between
// two items.
TEST(MarkdownWriter, BlocksUnderAListsLastItemStayInIt)
{
    const QStringList cases{
        u"- a\n\n  para"_s,
        u"1. a\n\n   para"_s,
        u"- a\n  - b\n\n    para\n\n  more\n\nout"_s,
        u"> - a\n>\n>   para"_s,
        u"- a\n\n  ```\n  x\n  ```"_s,
        u"- a\n\n  > q"_s,
        u"- a\n\n  para\n\nout\n\n- c"_s,
        u"- a\n\n  > q\n- b"_s,
    };
    for (const QString &markdown : cases) {
        QTextDocument doc;
        doc.setMarkdown(markdown, kMarkdownFeatures);
        const QString written = MarkdownWriter::write(doc);
        QTextDocument back;
        back.setMarkdown(written, kMarkdownFeatures);
        EXPECT_EQ(vesparo::markdown::describeDepths(back, true).toStdString(),
                  vesparo::markdown::describeDepths(doc, true).toStdString())
            << "markdown:\n"
            << markdown.toStdString() << "\nwritten:\n"
            << written.toStdString();
        expectSameToTheReader(markdown);
    }
}

// Qt can read a list as indented under no list before it, which no markdown gives back: such a list must
// still nest as it did, settle after one save, and stay a list rather than turn into indented code.
TEST(MarkdownWriter, ListsIndentedUnderNothingNestAsTheyDid)
{
    const QStringList cases{
        // A rule ends every list before it: a list after it nests in none of them.
        u"- a\n  - b\n\n- *\n---\nc"_s,
        u"- a\n  - b\n    - x\n\n- *\n---\nc"_s,
        // Qt hands a list of code on to a paragraph after it, as an item: the paragraph stays out of it.
        u"-\n```\nx\n```\np\n  - c"_s,
        // A paragraph after an item that opens with a quote stays out of the item; the list after it was
        // written where Qt read it, which moved it on the next save.
        u"- a\n  - > c\n\n    p\n    - x\n- e"_s,
    };
    for (const QString &markdown : cases)
        expectSameToTheReader(markdown);
}

// Emphasis in a link's text that ends in a form feed, a blank to the reader, cannot close inside the link:
// the link is cut and the emphasis goes around it. Qt also splits the code after it into runs that differ
// only in what it does not show, hence the reader's comparison.
TEST(MarkdownWriter, EmphasisEndingInAFormFeedInALinkGoesAroundTheLink)
{
    expectSameToTheReader(u"[*a\f*`*`**`[`i]()"_s);
}

// A tab is a blank that emphasis cannot open next to: it stays outside the marks as a space does.
TEST(MarkdownWriter, ATabBesideEmphasisStaysOutsideItsMarks)
{
    QTextDocument doc;
    doc.setMarkdown(u"~~`c`\t**b**~~"_s, kMarkdownFeatures);
    const QString written = MarkdownWriter::write(doc);
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    bool found = false;
    for (auto it = back.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() != u"b"_s)
            continue;
        found = true;
        EXPECT_TRUE(it.fragment().charFormat().fontStrikeOut()) << written.toStdString();
        EXPECT_GE(it.fragment().charFormat().fontWeight(), QFont::DemiBold) << written.toStdString();
    }
    EXPECT_TRUE(found) << written.toStdString();
}

// Qt reads "*`*`*`*`" as two code runs that differ only in the emphasis it does not show; written side by
// side they would run into one span holding the backticks.
TEST(MarkdownWriter, CodeSpansSideBySideStayCode)
{
    QTextDocument doc;
    doc.setMarkdown(u"*`*`*`*`"_s, kMarkdownFeatures);
    const QString written = MarkdownWriter::write(doc);
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    EXPECT_EQ(back.toPlainText().toStdString(), "**") << written.toStdString();
    for (auto it = back.begin().begin(); !it.atEnd(); ++it)
        EXPECT_TRUE(it.fragment().charFormat().fontFixedPitch() ||
                    it.fragment().charFormat().fontFamilies().toStringList().contains(u"monospace"_s))
            << written.toStdString();
}

TEST(MarkdownWriter, NeverWrapsLongLines)
{
    const QString longLine = QString(u"word "_s).repeated(60) + u"1. after"_s;
    QTextDocument doc;
    QTextCursor(&doc).insertText(longLine);
    const QString written = MarkdownWriter::write(doc);
    EXPECT_FALSE(written.contains(u'\n'));
}

TEST(MarkdownWriter, AFenceIsLongerThanAnyBacktickRunInside)
{
    const QString written = roundTrip(u"````\na ``` b\n`````x\n````"_s);
    EXPECT_TRUE(written.startsWith(u"``````\n"_s)) << written.toStdString();
}

// A backtick fence takes no info string holding a backtick: the fence would read as text, and the code's
// lines as markdown. Qt's reader can still give code such a language.
TEST(MarkdownWriter, CodeWhoseLanguageHoldsABacktickIsFencedWithTildes)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat code;
    code.setProperty(QTextFormat::BlockCodeFence, u"`"_s);
    code.setProperty(QTextFormat::BlockCodeLanguage, u"```"_s);
    cursor.setBlockFormat(code);
    QTextCharFormat fixed;
    fixed.setFontFixedPitch(true);
    cursor.insertText(u"- > a"_s, fixed);
    const QString written = MarkdownWriter::write(doc);
    EXPECT_TRUE(written.startsWith(u"~~~"_s)) << written.toStdString();
    QTextDocument back;
    vesparo::readMarkdown(back, written);
    EXPECT_EQ(describe(back).toStdString(), describe(doc).toStdString()) << written.toStdString();
}

TEST(MarkdownWriter, EmptyDocumentWritesNothing)
{
    QTextDocument doc;
    EXPECT_EQ(MarkdownWriter::write(doc), QString());
}

} // namespace

// Shapes the editor makes that markdown says otherwise or not at all: each is written so that its text
// comes back, the way the reader shows it.

// Qt keeps a column's alignment in its body cells only, and merges the empty cells that end a row into the
// cell before them: read as the program reads, the delimiter row's alignment stays on the header.
TEST(MarkdownWriter, AColumnWithoutBodyCellsOfItsOwnKeepsItsAlignment)
{
    for (const QString &markdown :
         {u"| A | B | C |\n| --- | :-: | --: |\n| x |  |  |"_s, u"| A | B | C |\n| --- | :-: | --: |"_s,
          u"> q\n>\n> | A | B | C |\n> |:--|:-:|--:|\n> |  | y |  |"_s}) {
        QTextDocument doc;
        vesparo::readMarkdown(doc, markdown);
        const QString written = MarkdownWriter::write(doc);
        EXPECT_TRUE(written.contains(u"| --- | :-: | --: |"_s)) << written.toStdString();
    }
}

// Qt's reader merges two or more empty body cells into the cell with text before them, which is how a cell
// spanning columns reads and is written: cells a user emptied stay cells of their own.
TEST(MarkdownWriter, EmptiedCellsStayCellsOfTheirOwn)
{
    const QList<QList<int>> emptiedColumns = {{1, 2}, {2, 3}, {1, 2, 3}, {0, 1, 2}, {1}, {1, 3}};
    for (const QList<int> &emptied : emptiedColumns) {
        QTextDocument doc;
        vesparo::readMarkdown(
            doc, u"| A | B | C | D |\n|---|:-:|--:|---|\n| a | b | c | d |\n| 2025 |  |  |  |"_s);
        QTextTable *table = nullptr;
        for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
            table = qobject_cast<QTextTable *>(it.currentFrame());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->cellAt(2, 3).column(), 0); // read as one cell spanning the row
        for (int column : emptied) {
            QTextCursor c = table->cellAt(1, column).firstCursorPosition();
            c.setPosition(table->cellAt(1, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        const QString written = MarkdownWriter::write(doc);
        QTextDocument back;
        vesparo::readMarkdown(back, written);
        EXPECT_EQ(describe(back).toStdString(), describe(doc).toStdString()) << written.toStdString();
        EXPECT_TRUE(written.endsWith(u"| 2025 |  |  |  |"_s)) << written.toStdString();
    }
}

// A table right after a rule holding text in an item, or right after a later item's text or empty rule in its
// list, is read outside every list, and the list goes on after it: written with blank lines around it, the
// list would be loose and the rule would lose its text. Read as the program reads (`readMarkdown`).
TEST(MarkdownWriter, ATableInAListWhereARuleHoldsTextKeepsTheRulesText)
{
    for (const QString &markdown : {
             u"- a\n  ***\n  2\n  - c\n    ---|\n  x\n- e\n  ***\n  3\n  - d\n    ---|\n- f"_s,
             u"- a\n  ***\n  2\n- e\n  - | d |\n    | --- |\n- f"_s,
             u"- a\n  ***\n  2\n- e\n  ***\n  - | 3 |\n    | --- |\n- f"_s,
             u"- a\n  ***\n  2\n- e\n- d\n  ---|\n- f"_s,
         }) {
        SCOPED_TRACE(markdown.toStdString());
        QTextDocument doc;
        vesparo::readMarkdown(doc, markdown);
        const QString written = MarkdownWriter::write(doc);
        QTextDocument back;
        vesparo::readMarkdown(back, written);
        EXPECT_EQ(describe(back).toStdString(), describe(doc).toStdString()) << written.toStdString();
        EXPECT_EQ(MarkdownWriter::write(back).toStdString(), written.toStdString());
    }
}

// Every reader but Qt's makes a header cell bold, and Qt makes only some of its text bold (none after a
// quote): a header is written as its text, never with character references that would keep Qt's bold off
// and that stand in the saved text for other readers.
TEST(MarkdownWriter, HeaderCellsAreWrittenWithoutCharacterReferences)
{
    QTextDocument cleared;
    cleared.setMarkdown(u"| Date | Provider |\n|---|---|\n| a | b |"_s, kMarkdownFeatures);
    QTextCursor all(&cleared);
    all.select(QTextCursor::Document);
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    all.mergeCharFormat(normal);
    QTextDocument quoted;
    quoted.setMarkdown(u"> > q\n>\n> | Date |\n> |---|\n> | 1 |"_s, kMarkdownFeatures);
    QTextDocument afterQuote;
    afterQuote.setMarkdown(u"> q\n\n| **Date** | Provider |\n| --- | --- |"_s, kMarkdownFeatures);
    for (const QTextDocument *doc : {&cleared, &quoted, &afterQuote}) {
        const QString written = MarkdownWriter::write(*doc);
        EXPECT_FALSE(written.contains(u"&#"_s)) << written.toStdString();
        QTextDocument back;
        back.setMarkdown(written, kMarkdownFeatures);
        EXPECT_EQ(describe(back).toStdString(), describe(*doc).toStdString()) << written.toStdString();
    }
}

// A heading's format where markdown has no heading shows as bold text: it is written as bold, never as
// character references that keep the header's bold off and that other readers show as they stand.
TEST(MarkdownWriter, AHeadingsFormatInACellOrAnItemIsWrittenAsBold)
{
    QTextDocument doc;
    doc.setMarkdown(u"| Date | Provider |\n|---|---|\n| 2024 | Clinic |\n\n- one\n- two"_s,
                    kMarkdownFeatures);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setProperty(QTextFormat::FontSizeAdjustment, 2);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text() == u"Date"_s || b.text() == u"Clinic"_s || b.text() == u"one"_s) {
            QTextCursor c(b);
            QTextBlockFormat level;
            level.setHeadingLevel(2);
            c.mergeBlockFormat(level);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.mergeCharFormat(heading);
        }
    }
    const QString written = MarkdownWriter::write(doc);
    EXPECT_FALSE(written.contains(u"&#"_s)) << written.toStdString();
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    EXPECT_EQ(back.toPlainText().toStdString(), doc.toPlainText().toStdString()) << written.toStdString();
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty())
            continue;
        const bool bold = b.text() == u"Date"_s || b.text() == u"Provider"_s || b.text() == u"Clinic"_s ||
                          b.text() == u"one"_s;
        EXPECT_EQ(b.begin().fragment().charFormat().fontWeight() >= QFont::DemiBold, bold)
            << b.text().toStdString() << " in\n"
            << written.toStdString();
    }
}

TEST(MarkdownWriter, TextTypedOnARuleFollowsIt)
{
    QTextDocument doc;
    doc.setMarkdown(u"Before\n\n---"_s, kMarkdownFeatures);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"typed after the rule"_s);
    const QString written = MarkdownWriter::write(doc);
    QTextDocument back;
    back.setMarkdown(written, kMarkdownFeatures);
    ASSERT_EQ(back.blockCount(), 3) << written.toStdString();
    EXPECT_TRUE(
        back.findBlockByNumber(1).blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    EXPECT_EQ(back.findBlockByNumber(2).text().toStdString(), "typed after the rule");
}

// A line break can only stand between two lines: one that ends or opens a block ("Findings", Shift+Enter)
// is left out, where written it would come back as a backslash, or push an item's number on.
TEST(MarkdownWriter, LineBreaksAtABlocksEndsAreLeftOut)
{
    const QString lineBreak(QChar(0x2028));
    struct Case {
        QString markdown;
        QString typedAtStart;
        QString typedAtEnd;
        QString shown;
    };
    const std::vector<Case> cases{
        {u"Findings"_s, {}, lineBreak, u"Findings"_s},
        {u"Findings"_s, {}, lineBreak + u"  "_s, u"Findings"_s},
        {u"**Findings**"_s, {}, lineBreak + lineBreak, u"Findings"_s},
        {u"1. first\n2. second"_s, lineBreak, {}, u"first\nsecond"_s},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        doc.setMarkdown(c.markdown, kMarkdownFeatures);
        QTextCursor cursor(&doc);
        cursor.insertText(c.typedAtStart);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(c.typedAtEnd);
        QString written = MarkdownWriter::write(doc);
        // Saved twice, as a section reopened and saved again.
        for (int save = 0; save < 2; ++save) {
            QTextDocument back;
            back.setMarkdown(written, kMarkdownFeatures);
            EXPECT_EQ(back.toPlainText().toStdString(), c.shown.toStdString()) << written.toStdString();
            if (QTextList *list = back.begin().textList()) {
                EXPECT_EQ(list->itemNumber(back.begin()), 0) << written.toStdString();
            }
            written = MarkdownWriter::write(back);
        }
    }
}

// Qt reads a task's box only at the start of an item, before any quote or fence.
TEST(MarkdownWriter, TasksKeepTheirBoxWhenQuotedOrHoldingCode)
{
    {
        QTextDocument doc;
        doc.setMarkdown(u"- a\n- [x] u"_s, kMarkdownFeatures);
        QTextCursor cursor(doc.findBlockByNumber(1));
        QTextBlockFormat quoted = cursor.blockFormat();
        quoted.setProperty(QTextFormat::BlockQuoteLevel, 1);
        cursor.setBlockFormat(quoted);
        const QString written = MarkdownWriter::write(doc);
        QTextDocument back;
        back.setMarkdown(written, kMarkdownFeatures);
        const QTextBlock task = back.findBlockByNumber(1);
        EXPECT_EQ(task.text().toStdString(), "u") << written.toStdString();
        EXPECT_EQ(task.blockFormat().marker(), QTextBlockFormat::MarkerType::Checked)
            << written.toStdString();
        EXPECT_EQ(task.blockFormat().intProperty(QTextFormat::BlockQuoteLevel), 1) << written.toStdString();
    }
    {
        QTextDocument doc;
        doc.setMarkdown(u"- [ ] code"_s, kMarkdownFeatures);
        QTextCursor cursor(doc.begin());
        QTextBlockFormat code = cursor.blockFormat();
        code.setProperty(QTextFormat::BlockCodeFence, u"`"_s);
        cursor.setBlockFormat(code);
        cursor.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat fixed;
        fixed.setFontFixedPitch(true);
        cursor.mergeCharFormat(fixed);
        const QString written = MarkdownWriter::write(doc);
        QTextDocument back;
        back.setMarkdown(written, kMarkdownFeatures);
        EXPECT_EQ(vesparo::markdown::describe(back).toStdString(),
                  vesparo::markdown::describe(doc).toStdString())
            << written.toStdString();
    }
}

// Nesting deeper than markdown keeps is written at the writer's deepest level, every word still there, and a
// long line is written in time growing with its length. Both once took minutes; the bound leaves a
// sanitized build under load many times the linear cost (well under a second in a release build).
TEST(MarkdownWriter, DeepNestingAndLongLinesSaveInTimeAndKeepTheirText)
{
    using namespace std::chrono;
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        for (int level = 1; level <= 10000; ++level) {
            if (level > 1)
                cursor.insertBlock();
            QTextListFormat list;
            list.setIndent(level);
            list.setStyle(level % 2 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
            cursor.createList(list);
            cursor.insertText(u"w"_s + QString::number(level));
        }
        const auto start = steady_clock::now();
        const QString written = MarkdownWriter::write(doc);
        EXPECT_LT(steady_clock::now() - start, seconds(20));
        QTextDocument back;
        back.setMarkdown(written, kMarkdownFeatures);
        EXPECT_EQ(back.blockCount(), 10000);
        EXPECT_EQ(back.lastBlock().text().toStdString(), "w10000");
    }
    {
        QString line;
        for (int i = 0; line.size() < 200'000; ++i)
            line += u"word "_s + QString::number(i) + u". a@b *it* www "_s;
        QTextDocument doc;
        vesparo::readMarkdown(doc, line);
        const auto start = steady_clock::now();
        const QString written = MarkdownWriter::write(doc);
        EXPECT_LT(steady_clock::now() - start, seconds(20));
        QTextDocument back;
        vesparo::readMarkdown(back, written);
        EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    }
}
