#include "utils/markdown_normaliser.h"

#include "utils/markdown_writer.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

int quoteOf(const QTextBlockFormat &format) { return format.intProperty(QTextFormat::BlockQuoteLevel); }

// The quote level of the item that the list of `first`, its first item, nests in, as a reader of the
// markdown finds it: the nearest item before it in a less indented list, past items of lists as deep or
// deeper and lines that show nothing. 0 where the list nests in none.
int quoteOfParentItem(const QTextBlock &first)
{
    const int indent = first.textList()->format().indent();
    if (indent <= 1)
        return 0;
    for (QTextBlock b = first.previous(); b.isValid(); b = b.previous()) {
        // An empty item is written as nothing: the list nests in the item before it.
        if (QTextList *list = b.textList(); list && !b.text().trimmed().isEmpty()) {
            if (list->format().indent() < indent)
                return quoteOf(b.blockFormat());
            continue;
        }
        const QTextBlockFormat f = b.blockFormat();
        if (!b.text().trimmed().isEmpty() || f.hasProperty(QTextFormat::BlockCodeFence) ||
            f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) || QTextCursor(b).currentTable())
            return 0;
    }
    return 0;
}

// What markdown writes at all: a line that shows nothing is written as nothing and ends no list.
bool showsSomething(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    return !b.text().trimmed().isEmpty() || f.hasProperty(QTextFormat::BlockCodeFence) ||
           f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) || QTextCursor(b).currentTable();
}

// Whether `b`, a line of code, opens its fence: the writer puts lines of code one after another in one fence
// while their quote, fence and language stay the same.
bool opensFence(const QTextBlock &b)
{
    const QTextBlock before = b.previous();
    if (!before.isValid() || !MarkdownNormaliser::isCode(before))
        return true;
    const QTextBlockFormat f = b.blockFormat();
    const QTextBlockFormat p = before.blockFormat();
    return quoteOf(f) != quoteOf(p) ||
           f.stringProperty(QTextFormat::BlockCodeFence).left(1) !=
               p.stringProperty(QTextFormat::BlockCodeFence).left(1) ||
           f.stringProperty(QTextFormat::BlockCodeLanguage) !=
               p.stringProperty(QTextFormat::BlockCodeLanguage);
}

bool isBold(const QTextCharFormat &c)
{
    return c.fontWeight() >= QFont::DemiBold && !c.hasProperty(QTextFormat::FontSizeAdjustment);
}

QTextCharFormat codeCharFormat()
{
    QTextCharFormat code;
    code.setFontFixedPitch(true);
    code.setFontFamilies(QStringList{u"monospace"_s});
    return code;
}

// Code shows as written: what markdown cannot write inside it (an image, a link, emphasis) is not there.
bool isPlainCode(const QTextCharFormat &c)
{
    return MarkdownWriter::isCodeFormat(c) && !c.isImageFormat() && !c.isAnchor() &&
           c.fontWeight() < QFont::DemiBold && !c.fontItalic() && !c.fontStrikeOut() &&
           !c.hasProperty(QTextFormat::FontSizeAdjustment);
}

// An image or a link that came into code (a paragraph joined onto a line of code) stays as the markdown that
// names it, so that its address is not lost.
QString asWritten(const QTextCharFormat &c, const QString &text)
{
    if (c.isImageFormat()) {
        // Each character is one image.
        const QTextImageFormat image = c.toImageFormat();
        return QString(u"!["_s + image.stringProperty(QTextFormat::ImageAltText) + u"]("_s + image.name() +
                       u')')
            .repeated(text.size());
    }
    if (c.isAnchor() && !c.anchorHref().isEmpty())
        return u'[' + text + u"]("_s + c.anchorHref() + u')';
    return text;
}

// Takes `block` out of its list and nothing else: Qt's `QTextList::remove` adds the list's indent to the
// block's own, so that the line stays where it stood, and a list the block joins after that would show it
// one level deeper than it is written.
void leaveList(const QTextBlock &block)
{
    const int own = block.blockFormat().indent();
    block.textList()->remove(block);
    if (block.blockFormat().indent() != own) {
        QTextBlockFormat f = block.blockFormat();
        f.setIndent(own);
        QTextCursor(block).setBlockFormat(f);
    }
}

class Pass {
public:
    explicit Pass(QTextDocument &document)
        : m_doc(document)
        , m_edit(&document)
    {}

    bool run(int from, int to);

private:
    // The changes join the edit that made them, so that one undo takes back both.
    void begin()
    {
        if (!m_editing)
            m_edit.joinPreviousEditBlock();
        m_editing = true;
    }

    void setBlockFormat(const QTextBlock &b, const QTextBlockFormat &f)
    {
        begin();
        QTextCursor(b).setBlockFormat(f);
    }

    void plainCode(const QTextBlock &b);
    void spacedIndent(const QTextBlock &b);
    void sizesFollowHeading(const QTextBlock &b);
    void noEmphasisInCode(const QTextBlock &b);
    void headerWeights(const QTextBlock &b);
    void fixLists(QList<QTextList *> &lists, int firstBlock);
    // Two bullet lists of one kind, as deep and in one quote, with nothing between but the lines of the first
    // one's last item, are one list to markdown's reader; written apart, the second takes another bullet
    // and reads back hollow or square. The second goes on with the first. Lists that go are left out of
    // `lists`.
    void joinBulletLists(QList<QTextList *> &lists);
    void indentsFollowNesting(int firstBlock, int lastBlock, QList<QTextList *> &lists);

    QTextDocument &m_doc;
    QTextCursor m_edit;
    bool m_editing = false;
    // The blocks of the lists split here: a line between their items that stood in an item of the list
    // before the split may stand in none now.
    int m_splitFrom = std::numeric_limits<int>::max();
    int m_splitTo = -1;
};

void Pass::plainCode(const QTextBlock &b)
{
    struct Run {
        int at, length;
        QString text;
    };
    QList<Run> runs; // collected first: a format change splits fragments
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat c = fragment.charFormat();
        if (!isPlainCode(c))
            runs.append({fragment.position(), fragment.length(), asWritten(c, fragment.text())});
    }
    // From the end, so that text written out for an image leaves the positions before it as they were.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        begin();
        m_edit.setPosition(run->at);
        m_edit.setPosition(run->at + run->length, QTextCursor::KeepAnchor);
        if (run->text.size() == run->length)
            m_edit.setCharFormat(codeCharFormat());
        else
            m_edit.insertText(run->text, codeCharFormat());
    }
}

// Markdown's reader gives the blanks that open a line of code as spaces, a tab to the next column of four:
// a tab there shows as one and reopens as spaces. Any count of spaces reads back as written.
void Pass::spacedIndent(const QTextBlock &b)
{
    const QString text = b.text();
    qsizetype blanks = 0;
    while (blanks < text.size() && (text.at(blanks) == u' ' || text.at(blanks) == u'\t'))
        ++blanks;
    if (!text.left(blanks).contains(u'\t'))
        return;
    int column = 0;
    for (qsizetype i = 0; i < blanks; ++i)
        column = text.at(i) == u'\t' ? (column / 4 + 1) * 4 : column + 1;
    begin();
    m_edit.setPosition(b.position());
    m_edit.setPosition(b.position() + int(blanks), QTextCursor::KeepAnchor);
    m_edit.insertText(QString(column, u' '), codeCharFormat());
}

// A heading's size is the heading's: text that shows a heading's size in a line that is not one (a heading
// joined onto a paragraph, picked in a cell) would save as plain text, so it shows as plain text.
void Pass::sizesFollowHeading(const QTextBlock &b)
{
    if (b.blockFormat().headingLevel() > 0)
        return;
    struct Run {
        int at, length;
        QTextCharFormat plain;
    };
    QList<Run> sized;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        QTextCharFormat c = it.fragment().charFormat();
        if (c.intProperty(QTextFormat::FontSizeAdjustment) == 0)
            continue;
        // The weight went with the size: bold that was the heading's is no bold of the text's.
        c.clearProperty(QTextFormat::FontSizeAdjustment);
        c.clearProperty(QTextFormat::FontWeight);
        sized.append({it.fragment().position(), it.fragment().length(), c});
    }
    for (const auto &[at, length, plain] : sized) {
        begin();
        m_edit.setPosition(at);
        m_edit.setPosition(at + length, QTextCursor::KeepAnchor);
        m_edit.setCharFormat(plain);
    }
}

// A header of words alone (letters, digits and blanks), bold all through: what the reader gives such a
// header, so writing it and reading it back, a writer's whole round for each header cell of a long paste,
// would change nothing.
bool boldWordsAlone(const QTextBlock &b)
{
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat c = fragment.charFormat();
        if (!isBold(c) || c.isImageFormat() || c.isAnchor() || c.fontItalic() || c.fontStrikeOut() ||
            MarkdownWriter::isCodeFormat(c))
            return false;
        const QString text = fragment.text();
        if (!std::all_of(text.cbegin(), text.cend(),
                         [](QChar ch) { return ch.isLetterOrNumber() || ch == u' '; }))
            return false;
    }
    return true;
}

// A header cell is bold as Qt's reader makes it, whatever an edit gave it (Bold over it, text typed or pasted
// into it): markdown cannot say that a header is not bold, and the reader makes bold only the header's first
// plain text, up to the first mark. The cell is written and read back as a header alone, and each character
// takes the weight read.
void Pass::headerWeights(const QTextBlock &b)
{
    if (b.length() <= 1 || boldWordsAlone(b))
        return;
    QTextDocument alone;
    alone.setUndoRedoEnabled(false);
    QTextCursor cell(&alone);
    cell.insertTable(1, 1);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat()) {
            for (int k = 0; k < fragment.length(); ++k)
                cell.insertImage(fragment.charFormat().toImageFormat());
        } else {
            cell.insertText(fragment.text(), fragment.charFormat());
        }
    }
    QTextDocument back;
    back.setUndoRedoEnabled(false);
    readMarkdown(back, MarkdownWriter::write(alone));
    QTextTable *table = nullptr;
    for (auto it = back.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    if (!table)
        return;
    // After a quote the reader puts a header's text on the cell's second line: the line that holds text.
    QTextBlock read;
    const QTextTableCell header = table->cellAt(0, 0);
    for (QTextBlock r = back.findBlock(header.firstPosition());
         r.isValid() && r.position() <= header.lastPosition() && !read.isValid(); r = r.next())
        if (r.length() > 1)
            read = r;
    // Written with its blanks at the ends left out, the text cannot be matched character by character.
    if (!read.isValid() || read.text() != b.text())
        return;
    struct Run {
        int at, length;
        bool bold;
    };
    QList<Run> changed;
    for (auto it = read.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool bold = isBold(fragment.charFormat());
        for (int k = 0; k < fragment.length(); ++k) {
            const int at = b.position() + fragment.position() - read.position() + k;
            QTextCursor here(&m_doc);
            here.setPosition(at + 1);
            const QTextCharFormat shown = here.charFormat();
            if (shown.isImageFormat() || isBold(shown) == bold)
                continue;
            if (!changed.isEmpty() && changed.back().at + changed.back().length == at &&
                changed.back().bold == bold)
                ++changed.back().length;
            else
                changed.append({at, 1, bold});
        }
    }
    for (const auto &[at, length, bold] : changed) {
        begin();
        m_edit.setPosition(at);
        m_edit.setPosition(at + length, QTextCursor::KeepAnchor);
        QTextCharFormat weight;
        weight.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        m_edit.mergeCharFormat(weight);
    }
}

// Markdown's reader gives inline code no emphasis: code that is bold, italic or struck reads back plain, so
// it is shown plain from the start.
void Pass::noEmphasisInCode(const QTextBlock &b)
{
    struct Run {
        int at, length;
        bool bold;
    };
    QList<Run> emphasised;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat c = it.fragment().charFormat();
        if (MarkdownWriter::isCodeFormat(c) && (isBold(c) || c.fontItalic() || c.fontStrikeOut()))
            emphasised.append({it.fragment().position(), it.fragment().length(), isBold(c)});
    }
    for (const auto &[at, length, bold] : emphasised) {
        begin();
        QTextCharFormat plain;
        if (bold)
            plain.setFontWeight(QFont::Normal);
        plain.setFontItalic(false);
        plain.setFontStrikeOut(false);
        m_edit.setPosition(at);
        m_edit.setPosition(at + length, QTextCursor::KeepAnchor);
        m_edit.mergeCharFormat(plain);
    }
}

// Where the last item of `list` that shows something stands (-1: none does): an empty item is written as
// nothing, so the list ends before it.
int lastShownItem(QTextList *list)
{
    for (int i = list->count() - 1; i >= 0; --i)
        if (showsSomething(list->item(i)))
            return list->item(i).position();
    return -1;
}

// How deep the list that `first` begins nests as markdown writes it: one level under the item it nests in,
// which is the nearest item before it in a less indented list; past a line that shows something (a table
// too), only in a list that goes on after it, where the writer keeps that line in the item.
int nestedIndent(const QTextBlock &first)
{
    int bound = first.textList()->format().indent();
    bool past = false; // past a line that shows something
    for (QTextBlock b = first.previous(); b.isValid() && bound > 1; b = b.previous()) {
        if (QTextCursor(b).currentTable()) {
            past = true;
            continue;
        }
        // An empty item is written as nothing: a list under it nests in the item before it, if any.
        QTextList *list = MarkdownNormaliser::isRule(b) || !showsSomething(b) ? nullptr : b.textList();
        if (!list) {
            past = past || showsSomething(b);
            continue;
        }
        const int indent = list->format().indent();
        if (indent >= bound)
            continue;
        if (!past || lastShownItem(list) > first.position())
            return indent + 1;
        // That list ends before this one begins: the line goes after it, and so does this list.
        bound = indent;
    }
    return 1;
}

// The items that a line's depth can come from, as markdown writes it: walking back from the line, the nearest
// item shown, then the nearest one before it in a less deep list, and so on to a list that nests in nothing.
// Kept as the lines go by in order, so that each line finds them at once: walked back for every line, a
// long text with no list at its start went over all the lines before each one.
class OpenItems {
public:
    // The items around `block`, the first line looked at: found by walking back from it once.
    explicit OpenItems(const QTextBlock &block)
    {
        int bound = std::numeric_limits<int>::max();
        for (QTextBlock b = block.previous(); b.isValid() && bound > 1; b = b.previous()) {
            QTextList *list = around(b);
            if (!list || list->format().indent() >= bound)
                continue;
            bound = list->format().indent();
            m_items.push_back({b, list, bound});
        }
        std::reverse(m_items.begin(), m_items.end());
    }

    // `block` was looked at, its list (if any) placed: the lines after it walk back past it first.
    void passed(const QTextBlock &block)
    {
        QTextList *list = around(block);
        if (!list)
            return;
        const int indent = list->format().indent();
        // A walk back that met this item goes on only to less deep lists.
        while (!m_items.empty() && m_items.back().indent >= indent)
            m_items.pop_back();
        m_items.push_back({block, list, indent});
    }

    // How deep a line that is no item stands as markdown writes it: in the deepest item around it whose list
    // goes on after it (a list that ends before it ends before it), not quoted deeper than the line; Qt
    // indents such a line of text, code or quote by that item's depth, a heading or a rule not at all.
    int continuationIndent(const QTextBlock &block) const
    {
        const QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() > 0 || MarkdownNormaliser::isRule(block))
            return 0;
        for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
            if (lastShownItem(it->list) > block.position() &&
                quoteOf(it->item.blockFormat()) <= quoteOf(format))
                return it->indent;
            if (it->indent <= 1)
                break;
        }
        return 0;
    }

private:
    // The list of an item a line's walk back stops at: not a table's (a table between items of a list is
    // written in the item before it, and so is a line after it), a rule's or an empty item's (written as
    // nothing: a line after it is in no item of its).
    static QTextList *around(const QTextBlock &b)
    {
        if (QTextCursor(b).currentTable() || MarkdownNormaliser::isRule(b) || !showsSomething(b))
            return nullptr;
        return b.textList();
    }

    struct Item {
        QTextBlock item;
        QTextList *list;
        int indent;
    };
    // Less deep first: each the nearest item before the one after it in a list less deep than its.
    std::vector<Item> m_items;
};

// Where `list` begins as written: an empty item is written as nothing, a rule as a rule, an item in a table
// cell in the cell. A list of nothing else begins where Qt has it.
QTextBlock firstWrittenItem(QTextList *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (const QTextBlock item = list->item(i);
            showsSomething(item) && !MarkdownNormaliser::isRule(item) && !QTextCursor(item).currentTable())
            return item;
    return list->item(0);
}

// A list stands as deep as it nests (a list split off after a paragraph keeps Qt's indent of where it began
// otherwise, and shows deeper than it reads back); an item has no indent of its own, which Qt adds to its
// list's; a line that is no item stands as deep as the item it is written in. Parents come first, so that
// a list nested in one moved goes with it.
// The lists it places join `lists`: one that now nests under another item goes in that item's quote.
void Pass::indentsFollowNesting(int firstBlock, int lastBlock, QList<QTextList *> &lists)
{
    const auto inRun = [](const QTextBlock &b) {
        return (b.textList() && !MarkdownNormaliser::isRule(b)) || !showsSomething(b) ||
               b.blockFormat().indent() > 0;
    };
    QTextBlock first = m_doc.findBlockByNumber(std::max(0, firstBlock - 1));
    // A list changed here may now go on past lines that stood after its end (its last item, empty, shows
    // something now): each line between its items is placed again, however far from the edit, or one left
    // at the margin would be written in the item before it.
    for (QTextList *list : std::as_const(lists)) {
        if (const QTextBlock head = list->item(0); head.blockNumber() < first.blockNumber())
            first = head;
        lastBlock = std::max(lastBlock, list->item(list->count() - 1).blockNumber());
    }
    while (first.previous().isValid() && inRun(first.previous()))
        first = first.previous();
    OpenItems open(first);
    for (QTextBlock b = first; b.isValid() && (b.blockNumber() <= lastBlock + 1 || inRun(b)); b = b.next()) {
        if (QTextCursor(b).currentTable())
            continue;
        QTextList *list = MarkdownNormaliser::isRule(b) ? nullptr : b.textList();
        const int own = list ? 0 : open.continuationIndent(b);
        if (b.blockFormat().indent() != own) {
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(own);
            setBlockFormat(b, f);
        }
        if (list && b == firstWrittenItem(list)) {
            if (!lists.contains(list))
                lists << list;
            if (const int indent = nestedIndent(b); indent != list->format().indent()) {
                begin();
                QTextListFormat f = list->format();
                f.setIndent(indent);
                list->setFormat(f);
            }
        }
        open.passed(b);
    }
}

bool Pass::run(int from, int to)
{
    const int last = m_doc.characterCount() - 1;
    const int firstBlock = m_doc.findBlock(std::clamp(from, 0, last)).blockNumber();
    int lastBlock = m_doc.findBlock(std::clamp(to, 0, last)).blockNumber();
    QList<QTextList *> lists;
    for (int n = std::max(0, firstBlock - 1); n <= lastBlock + 1; ++n) {
        const QTextBlock b = m_doc.findBlockByNumber(n);
        if (!b.isValid())
            break;
        // Read again after each change below, or a later one would put back what an earlier one took away.
        QTextBlockFormat f = b.blockFormat();
        const bool rule = MarkdownNormaliser::isRule(b);
        const bool code = MarkdownNormaliser::isCode(b);
        if (rule && b.length() > 1) {
            // Text typed on a rule's line: the rule stays and the text becomes the paragraph after it.
            begin();
            m_edit.setPosition(b.position());
            m_edit.insertBlock(MarkdownNormaliser::paragraphLike(f), b.begin().fragment().charFormat());
            // The rule, now empty, is looked at again like any other block.
            ++lastBlock;
            --n;
            continue;
        }
        const bool emptyBeforeCode = b.length() == 1 && b.next().isValid() &&
                                     MarkdownNormaliser::isCode(b.next()) && !opensFence(b.next());
        if (code && opensFence(b) && (emptyBeforeCode || b.text().startsWith(QChar::LineSeparator))) {
            // Markdown's reader drops the empty lines that open a fence: an empty line before the code
            // stands outside it, as a line that shows nothing.
            begin();
            m_edit.setPosition(b.position());
            if (b.length() > 1) {
                // A break that opens the code parts its line: the empty part is looked at again.
                m_edit.deleteChar();
                m_edit.insertBlock(f, b.begin().fragment().charFormat());
                ++lastBlock;
                --n;
                continue;
            }
            m_edit.setBlockFormat(MarkdownNormaliser::paragraphLike(f));
            m_edit.setBlockCharFormat(QTextCharFormat());
            continue;
        }
        QTextTable *table = QTextCursor(b).currentTable();
        if (table && table->cellAt(b.position()).firstPosition() < b.position()) {
            // A cell is one line in markdown: a second line in it goes on after a space, but not
            // after an empty first line (Qt's reader leaves one before a header's text after a quote), or the
            // cell would open with a blank that its markdown does not keep.
            begin();
            const bool between = b.previous().length() > 1;
            const Qt::Alignment alignment = b.previous().blockFormat().alignment();
            m_edit.setPosition(b.position() - 1);
            m_edit.deleteChar();
            if (between)
                m_edit.insertText(u" "_s);
            // The cell's alignment is its first line's: Qt's reader gives the text it puts on a second line
            // none, and the joined line would take that.
            if (m_edit.blockFormat().alignment() != alignment) {
                QTextBlockFormat aligned;
                aligned.setAlignment(alignment);
                m_edit.mergeBlockFormat(aligned);
            }
            --lastBlock;
            --n;
            continue;
        }
        QTextList *list = b.textList();
        // A rule or a line of code is never a heading; nor is a cell or an item, which markdown writes on
        // one line behind the marks that make it one.
        if (f.headingLevel() > 0 && (rule || code || table || list)) {
            QTextBlockFormat plain = f;
            plain.setHeadingLevel(0);
            setBlockFormat(b, plain);
            f = b.blockFormat();
        }
        if (rule && quoteOf(f) > 0) {
            // Markdown's reader takes a rule out of its quote.
            QTextBlockFormat unquoted = f;
            MarkdownNormaliser::setQuoteLevel(unquoted, 0);
            setBlockFormat(b, unquoted);
            f = b.blockFormat();
        }
        if (f.headingLevel() > 0 && quoteOf(f) > 0) {
            // Markdown reads a heading inside a quote as a heading outside it.
            QTextBlockFormat unquoted = f;
            MarkdownNormaliser::setQuoteLevel(unquoted, 0);
            setBlockFormat(b, unquoted);
            f = b.blockFormat();
        }
        if (code) {
            plainCode(b);
            spacedIndent(b);
        } else
            noEmphasisInCode(b);
        sizesFollowHeading(b);
        if (table && table->cellAt(b.position()).row() == 0)
            headerWeights(b);
        if (list && (code || rule || table)) {
            // Markdown reads a fence under an item as a block after the list: the code stays code and
            // leaves the list. Nor does a table's cell hold an item.
            begin();
            MarkdownNormaliser::takeOutOfList(b);
            continue;
        }
        if (list && !lists.contains(list))
            lists << list;
    }
    fixLists(lists, firstBlock);
    indentsFollowNesting(std::min(firstBlock, m_splitFrom), std::max(lastBlock, m_splitTo), lists);
    // A list the nesting moved (out of an item a table ended, under an item a rule no longer ends) may now
    // stand between the items of a list as deep, or under an item of another quote: that list is split
    // there, or quoted, and what follows placed again.
    if (m_editing) {
        fixLists(lists, firstBlock);
        indentsFollowNesting(std::min(firstBlock, m_splitFrom), std::max(lastBlock, m_splitTo), lists);
    }
    joinBulletLists(lists);
    if (m_editing)
        m_edit.endEditBlock();
    return m_editing;
}

void Pass::joinBulletLists(QList<QTextList *> &lists)
{
    for (QTextList *&own : lists) {
        if (!own || own->count() == 0)
            continue;
        const QTextListFormat::Style style = own->format().style();
        if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
            style != QTextListFormat::ListSquare)
            continue;
        const QTextBlock first = own->item(0);
        const int depth = own->format().indent();
        // Back past the lines of the item before: the lists nested in it, its text, code and quotes (Qt
        // indents them by the item's depth) and lines that show nothing.
        QTextBlock previous = first.previous();
        while (previous.isValid() && !QTextCursor(previous).currentTable()) {
            QTextList *list = MarkdownNormaliser::isRule(previous) ? nullptr : previous.textList();
            if (list ? list->format().indent() <= depth
                     : showsSomething(previous) && previous.blockFormat().indent() == 0)
                break;
            previous = previous.previous();
        }
        QTextList *before = previous.isValid() && !MarkdownNormaliser::isRule(previous) &&
                                    !QTextCursor(previous).currentTable()
                                ? previous.textList()
                                : nullptr;
        if (!before || before == own || before->format().style() != style ||
            before->format().indent() != depth ||
            quoteOf(before->item(0).blockFormat()) != quoteOf(first.blockFormat()))
            continue;
        begin();
        QList<QTextBlock> items;
        for (int k = 0; k < own->count(); ++k)
            items << own->item(k);
        // The list goes away with its last item.
        own = nullptr;
        for (const QTextBlock &item : std::as_const(items))
            before->add(item);
    }
}

void Pass::fixLists(QList<QTextList *> &lists, int firstBlock)
{
    // A list made or changed here may stand between the items of a list begun before it: the lists of the
    // items before, back to the first one not nested (a list around it would have been split there already).
    if (!lists.isEmpty()) {
        for (QTextBlock b = m_doc.findBlockByNumber(std::max(0, firstBlock - 1)).previous(); b.isValid();
             b = b.previous()) {
            QTextList *list = b.textList();
            if (!list)
                continue;
            if (!lists.contains(list))
                lists << list;
            if (list->format().indent() <= 1)
                break;
        }
    }
    // A list nested in a quoted item is written inside that quote, or it would end the quote and the
    // item's list with it: its items take the quote of the item they nest in.
    for (QTextList *list : std::as_const(lists)) {
        const int parentQuote = quoteOfParentItem(list->item(0));
        for (int k = 0; k < list->count(); ++k) {
            const QTextBlock item = list->item(k);
            QTextBlockFormat f = item.blockFormat();
            if (quoteOf(f) >= parentQuote)
                continue;
            MarkdownNormaliser::setQuoteLevel(f, parentQuote);
            setBlockFormat(item, f);
        }
    }
    // Markdown quotes a list or none of it: where the quote level changes within a list, the items from
    // there on start a list of their own.
    for (qsizetype i = 0; i < lists.size(); ++i) {
        QTextList *list = lists.at(i);
        const int count = list->count();
        int split = -1;
        for (int k = 1; k < count && split < 0; ++k)
            if (quoteOf(list->item(k).blockFormat()) != quoteOf(list->item(k - 1).blockFormat()))
                split = k;
        // Nor can markdown take a list up again after another list as deep or less deep has begun: the
        // items from there on start a list of their own.
        // Nor past a line outside the quote both items are in: the quote, and the list begun in it, end
        // there.
        const int indent = list->format().indent();
        for (int k = 1; k < count && split < 0; ++k) {
            const QTextBlock item = list->item(k);
            const int quoted =
                std::min(quoteOf(list->item(k - 1).blockFormat()), quoteOf(item.blockFormat()));
            for (QTextBlock b = list->item(k - 1).next(); b.isValid() && b != item && split < 0;
                 b = b.next()) {
                if (QTextList *other = b.textList();
                    other && other != list && other->format().indent() <= indent)
                    split = k;
                else if (!other && quoteOf(b.blockFormat()) < quoted && showsSomething(b))
                    split = k;
            }
        }
        if (split < 0)
            continue;
        begin();
        QList<QTextBlock> rest;
        for (int k = split; k < count; ++k)
            rest << list->item(k);
        // Qt's lists here have no first number: a numbered list split this way counts from 1 again, as the
        // markdown written for it reads back.
        const QTextListFormat format = list->format();
        m_splitFrom = std::min(m_splitFrom, list->item(0).blockNumber());
        m_splitTo = std::max(m_splitTo, rest.last().blockNumber());
        for (const QTextBlock &item : rest)
            leaveList(item);
        QTextCursor head(rest.first());
        QTextList *own = head.createList(format);
        for (qsizetype k = 1; k < rest.size(); ++k)
            own->add(rest.at(k));
        lists << own;
    }
}

} // namespace

bool MarkdownNormaliser::normalise(QTextDocument &document, int from, int to)
{
    return Pass(document).run(from, to);
}

bool MarkdownNormaliser::normalise(QTextDocument &document)
{
    return normalise(document, 0, document.characterCount() - 1);
}

void MarkdownNormaliser::prepareForWriting(QTextDocument &document)
{
    QTextCursor cursor(&document);
    // A break that opens or closes a block shows as an empty line there, which markdown cannot write: a
    // backslash at a paragraph's end is read as the text "\", and one after an item's marker renumbers it.
    auto isBreakOrBlank = [](QChar c) { return c == QChar::LineSeparator || c == u' ' || c == u'\t'; };
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat format = b.blockFormat();
        const QString text = b.text();
        if (!text.contains(QChar::LineSeparator))
            continue;
        const bool code = format.hasProperty(QTextFormat::BlockCodeFence);
        qsizetype end = text.size();
        while (end > 0 && isBreakOrBlank(text.at(end - 1)))
            --end;
        qsizetype start = 0;
        while (start < end && isBreakOrBlank(text.at(start)))
            ++start;
        // Blanks alone are left as they are; only a span holding a break goes. Code keeps its empty lines.
        if (!code && text.mid(end).contains(QChar::LineSeparator)) {
            cursor.setPosition(b.position() + int(end));
            cursor.setPosition(b.position() + int(text.size()), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (!code && text.left(start).contains(QChar::LineSeparator)) {
            cursor.setPosition(b.position());
            cursor.setPosition(b.position() + int(start), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        // Markdown's break inside a block reads back as two blocks of its kind (a paragraph, an item, a line
        // of code): give the writer those, so that the section saves the same way every time. A heading and
        // a table's cell are one line each.
        const bool oneLine = format.headingLevel() > 0 || QTextCursor(b).currentTable();
        for (int i = b.length() - 2; i >= 0; --i) {
            if (b.text().at(i) != QChar::LineSeparator)
                continue;
            cursor.setPosition(b.position() + i);
            cursor.deleteChar();
            if (oneLine) {
                cursor.insertText(u" "_s);
            } else {
                cursor.insertBlock(format, cursor.charFormat());
            }
        }
    }
    // An empty item is dropped by markdown's reader, which hands its list to the block before: it goes as
    // an empty line. A list nested in it then nests in the item before, which may stand in a quote or in a
    // list the empty item had ended: cleaned up as after a user's edit there, or it would be written outside
    // that quote and read back at another depth.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        if (b.textList() && b.text().trimmed().isEmpty()) {
            takeOutOfList(b);
            normalise(document, b.position(), b.position());
        }
    }
}

bool MarkdownNormaliser::isRule(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

bool MarkdownNormaliser::showsNothing(const QTextDocument &document)
{
    const QTextBlock only = document.begin();
    return document.blockCount() == 1 && only.length() == 1 && !isRule(only) && !isCode(only);
}

bool MarkdownNormaliser::isCode(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

void MarkdownNormaliser::setQuoteLevel(QTextBlockFormat &format, int level)
{
    constexpr int kQuoteIndent = 40;
    if (level > 0)
        format.setProperty(QTextFormat::BlockQuoteLevel, level);
    else
        format.clearProperty(QTextFormat::BlockQuoteLevel);
    format.setLeftMargin(kQuoteIndent * level);
    format.setRightMargin(kQuoteIndent * level);
}

void MarkdownNormaliser::takeOutOfList(const QTextBlock &block)
{
    block.textList()->remove(block);
    QTextBlockFormat plain = block.blockFormat();
    plain.clearProperty(QTextFormat::ObjectIndex);
    plain.setIndent(0);
    plain.setMarker(QTextBlockFormat::MarkerType::NoMarker);
    QTextCursor(block).setBlockFormat(plain);
}

QTextCharFormat MarkdownNormaliser::textFormat(const QTextCharFormat &format)
{
    QTextCharFormat text = format;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key() >= QTextFormat::ImageName && it.key() < QTextFormat::ImageName + 0x100)
            text.clearProperty(it.key());
    text.clearProperty(QTextFormat::ObjectType);
    text.clearProperty(QTextFormat::ObjectIndex);
    return text;
}

QTextCharFormat MarkdownNormaliser::typingFormat(const QTextCharFormat &before,
                                                 const QTextCharFormat &current)
{
    QTextCharFormat typing = before.isImageFormat() ? textFormat(before) : current;
    if (MarkdownWriter::isCodeFormat(typing)) {
        if (isBold(typing))
            typing.clearProperty(QTextFormat::FontWeight);
        typing.clearProperty(QTextFormat::FontItalic);
        typing.clearProperty(QTextFormat::FontStrikeOut);
    }
    return typing;
}

bool MarkdownNormaliser::isPlainText(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (const QTextCharFormat c = it.fragment().charFormat();
            c.isImageFormat() || c.isAnchor() || c.fontItalic() || c.fontStrikeOut() ||
            MarkdownWriter::isCodeFormat(c) || isBold(c))
            return false;
    return true;
}

QTextCharFormat MarkdownNormaliser::headingCharFormat(int level)
{
    QTextCharFormat f;
    if (level > 0) {
        f.setFontWeight(QFont::Bold);
        // The sizes Qt's markdown reader gives headings, so that a written heading reads back the same.
        f.setProperty(QTextFormat::FontSizeAdjustment, std::max(0, 4 - level));
    } else {
        f.setFontWeight(QFont::Normal);
        f.clearProperty(QTextFormat::FontSizeAdjustment);
    }
    return f;
}

QTextBlockFormat MarkdownNormaliser::paragraphLike(const QTextBlockFormat &format)
{
    QTextBlockFormat paragraph;
    if (const int level = quoteOf(format); level > 0) {
        paragraph.setProperty(QTextFormat::BlockQuoteLevel, level);
        paragraph.setLeftMargin(format.leftMargin());
        paragraph.setRightMargin(format.rightMargin());
    }
    return paragraph;
}

} // namespace vesparo
