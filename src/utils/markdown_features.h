#pragma once

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace vesparo {

// How every markdown in the program is read: GitHub's features without the underline flag (which would
// load `_em_` as underline and save `__strong__` back as `_x_`), and raw HTML shown as the text it is, so
// that service text can neither hide content nor make the document load files.
inline constexpr QTextDocument::MarkdownFeatures kMarkdownFeatures = QTextDocument::MarkdownFeatures(
    QTextDocument::MarkdownNoHTML | (QTextDocument::MarkdownDialectGitHub & ~0x4000));

// What Qt's reader drops of each table in `markdown`, in order, outside fenced code: the alignment of its
// delimiter row ('L', 'C' or 'R' a column) and the quotes its rows open with. A table's rows may open with
// the quotes and indentation of the blocks it is in.
struct MarkdownTable {
    QString columns;
    int quotes = 0;
};

inline std::vector<MarkdownTable> markdownTables(const QString &markdown)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression delimiterRow(
        uR"(^\|?[ \t]*:?-+:?[ \t]*(\|[ \t]*:?-+:?[ \t]*)*\|?[ \t]*$)"_s);
    std::vector<MarkdownTable> tables;
    const QStringList lines = markdown.split(u'\n');
    QString fence;
    auto opening = [](const QString &line) {
        qsizetype i = 0;
        while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t' || line.at(i) == u'>'))
            ++i;
        return i;
    };
    auto body = [&](const QString &line) { return line.sliced(opening(line)).trimmed(); };
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = body(lines.at(n));
        if (line.startsWith(u"```"_s) || line.startsWith(u"~~~"_s)) {
            const QString mark = line.left(3);
            if (fence.isEmpty())
                fence = mark;
            else if (mark == fence)
                fence.clear();
            continue;
        }
        if (!fence.isEmpty() || n == 0 || !line.contains(u'|') || !delimiterRow.match(line).hasMatch() ||
            !body(lines.at(n - 1)).contains(u'|'))
            continue;
        QString cells = line;
        if (cells.startsWith(u'|'))
            cells.remove(0, 1);
        if (cells.endsWith(u'|'))
            cells.chop(1);
        MarkdownTable table;
        for (const QString &cell : cells.split(u'|')) {
            const QString c = cell.trimmed();
            table.columns += c.endsWith(u':') ? (c.startsWith(u':') ? u'C' : u'R') : u'L';
        }
        table.quotes = int(lines.at(n).left(opening(lines.at(n))).count(u'>'));
        tables.push_back(table);
    }
    return tables;
}

// Puts back on the tables that `markdown` made in `document` (those that begin between `from` and `to`)
// what Qt's reader drops: each column's alignment on its header cell too, where it shows and where the
// writer finds it when no body cell has it, and the quote a table stands in on its cells' lines, where
// the writer finds it (nothing shows it).
inline void markTables(QTextDocument &document, const QString &markdown, int from = 0,
                       int to = std::numeric_limits<int>::max())
{
    if (!markdown.contains(u'|'))
        return;
    std::vector<QTextTable *> tables;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame());
            table && table->firstPosition() >= from && table->firstPosition() <= to)
            tables.push_back(table);
    const std::vector<MarkdownTable> marks = markdownTables(markdown);
    // Where the text's tables cannot be told apart from what Qt read, nothing is changed.
    if (tables.empty() || tables.size() != marks.size())
        return;
    for (size_t t = 0; t < tables.size(); ++t) {
        if (marks[t].columns.size() != tables[t]->columns())
            return;
    }
    for (size_t t = 0; t < tables.size(); ++t) {
        const QString &columns = marks[t].columns;
        for (int c = 0; c < tables[t]->columns(); ++c) {
            if (columns.at(c) == u'L')
                continue;
            const QTextTableCell cell = tables[t]->cellAt(0, c);
            if (cell.column() != c)
                continue;
            QTextBlockFormat format;
            format.setAlignment(columns.at(c) == u'C' ? Qt::AlignHCenter : Qt::AlignRight);
            QTextCursor(cell.firstCursorPosition()).mergeBlockFormat(format);
        }
        if (marks[t].quotes == 0)
            continue;
        QTextBlockFormat quoted;
        quoted.setProperty(QTextFormat::BlockQuoteLevel, marks[t].quotes);
        for (QTextBlock b = document.findBlock(tables[t]->firstPosition());
             b.isValid() && b.position() <= tables[t]->lastPosition(); b = b.next())
            QTextCursor(b).mergeBlockFormat(quoted);
    }
}

// Joins the lines of each cell of the tables in `document` that begin between `from` and `to` into one, as
// markdown writes a cell. After a quote Qt's reader puts the text of a table's first cell holding any on a
// second line of that cell, and indents it as deep as the lists the table stands in: read so, the cell would
// open with an empty line and its text shown deeper than the table. The joined line keeps the first line's
// format (its alignment and quote, put there by `markTables`) but no indent, as every cell; lines go on after
// a space, but not after an empty first line, which markdown does not keep.
inline void joinCellLines(QTextDocument &document, int from = 0, int to = std::numeric_limits<int>::max())
{
    using namespace Qt::StringLiterals;
    std::vector<QTextTable *> tables;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame());
            table && table->firstPosition() >= from && table->firstPosition() <= to)
            tables.push_back(table);
    for (QTextTable *table : tables) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextBlock line = document.findBlock(cell.firstPosition());
                // The reader indents the first cell of a table in an item, and the lines it makes there,
                // which no other cell has: markdown gives a cell no depth of its own.
                QTextBlockFormat format = line.blockFormat();
                // A cell of one line, not indented, is left as it is: setting a block format costs more
                // than reading the whole cell, and most cells are so.
                bool changed = format.indent() != 0;
                format.setIndent(0);
                // A hostile text cannot make this run long: each pass takes one block away.
                while (line.isValid() && line.next().isValid() &&
                       line.next().position() <= cell.lastPosition()) {
                    QTextCursor join(&document);
                    join.setPosition(line.next().position() - 1);
                    const bool between = line.length() > 1 && line.next().length() > 1;
                    join.deleteChar();
                    if (between)
                        join.insertText(u" "_s);
                    line = document.findBlock(cell.firstPosition());
                    changed = true;
                }
                if (changed && line.isValid() && line.blockFormat() != format)
                    QTextCursor(line).setBlockFormat(format);
            }
        }
    }
}

inline bool imagesAlone(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return c == QChar::ObjectReplacementCharacter; });
}

// Gives each item between `from` and `to` whose text is images alone the depth of the item before it, or as
// a list's first item that of the first later one holding text (none: the list's own). Qt's reader gives such
// an item a block indent near as deep as its list, a nested list's first too: it would show deeper than its
// list and the items around it, where markdown puts it with them.
inline void alignImageItems(QTextDocument &document, int from = 0, int to = std::numeric_limits<int>::max())
{
    for (QTextBlock b = document.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        QTextList *list = b.textList();
        if (!list)
            continue;
        if (!imagesAlone(b.text()))
            continue;
        const int index = list->itemNumber(b);
        int depth = 0;
        if (index > 0) {
            depth = list->item(index - 1).blockFormat().indent();
        } else {
            for (int i = 1; i < list->count(); ++i)
                if (const QTextBlock item = list->item(i); !imagesAlone(item.text())) {
                    depth = item.blockFormat().indent();
                    break;
                }
        }
        if (b.blockFormat().indent() != depth) {
            QTextBlockFormat format = b.blockFormat();
            format.setIndent(depth);
            QTextCursor(b).setBlockFormat(format);
        }
    }
}

// How many newlines to put before `markdown` so that md4c 0.4.8, Qt's markdown parser, reads each list in
// it whole. At a blank line in a list item after a block that ended on its own line (a rule, a heading,
// closed code) or after a second blank line, md4c looks at the last line it recorded as if it were a block,
// to see whether the item is still empty: where the low byte of that line's offset (where its text begins;
// for code, where it ends) is 4, an item's tag, it takes the blank line for a second one at an item's
// beginning and ends the list at the item's next line. Newlines before the text, which markdown ignores,
// move every offset on; the fewest are chosen that keep off that byte every place where such a line may
// begin its text or end the code before it. Where no move keeps them all off, the one that leaves fewest on
// is chosen.
inline int misreadShift(QStringView markdown)
{
    // A surrogate is half of a character of four bytes.
    const auto utf8Size = [](QChar c) {
        return c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    };
    constexpr int misreadByte = 4;
    struct Line {
        QStringView text;
        qsizetype byte; // where it begins in the UTF-8 that md4c reads
    };
    std::vector<Line> lines;
    qsizetype byte = 0;
    qsizetype from = 0;
    qsizetype fromByte = 0;
    for (qsizetype i = 0; i <= markdown.size(); ++i) {
        if (i == markdown.size() || markdown.at(i) == u'\n') {
            QStringView line = markdown.sliced(from, i - from);
            if (line.endsWith(u'\r'))
                line.chop(1);
            lines.push_back({line, fromByte});
            from = i + 1;
            fromByte = ++byte;
        } else {
            byte += utf8Size(markdown.at(i));
        }
    }
    const auto isBlank = [&](size_t n) { return lines[n].text.trimmed().isEmpty(); };
    const auto skip = [](QStringView line, qsizetype i, QStringView chars) {
        while (i < line.size() && chars.contains(line.at(i)))
            ++i;
        return i;
    };
    std::array<int, 256> hits{};
    // Every place from the end of the line before to where the line's text begins, past its quotes, list,
    // task and heading marks. A hostile line cannot make this long: marks beyond 64 characters are text.
    const auto mark = [&](size_t n) {
        const QStringView line = lines[n].text.first(std::min<qsizetype>(lines[n].text.size(), 64));
        qsizetype begins = 0;
        for (qsizetype before = -1; before != begins;) {
            before = begins;
            begins = skip(line, begins, u" \t>#-+*.)0123456789");
            for (const QStringView box : {u"[ ]", u"[x]", u"[X]"})
                if (line.sliced(begins).startsWith(box))
                    begins += 3;
        }
        qsizetype at = lines[n].byte - 2;
        for (qsizetype i = -2; i <= begins; ++i) {
            ++hits[size_t(at % 256 + 256) % 256];
            at += i < 0 || i >= line.size() ? 1 : utf8Size(line.at(i));
        }
    };
    for (size_t n = 1; n + 1 < lines.size(); ++n) {
        if (!isBlank(n) || isBlank(n - 1))
            continue;
        size_t next = n;
        while (next < lines.size() && isBlank(next))
            ++next;
        // Only a line that goes on in an item, indented, ends it.
        if (next == lines.size() ||
            !(lines[next].text.startsWith(u' ') || lines[next].text.startsWith(u'\t')))
            continue;
        const QStringView before = lines[n - 1].text;
        const QStringView text = before.sliced(skip(before, 0, u" \t>-+*.)0123456789"));
        const bool rule = skip(text, 0, u"-*_= \t") == text.size();
        if (next - n >= 2 || rule || text.startsWith(u'#') || text.startsWith(u"```") ||
            text.startsWith(u"~~~"))
            mark(n - 1);
        // An underline ends the heading above it, whose line is the last recorded.
        if (rule && n >= 2 && !isBlank(n - 2))
            mark(n - 2);
    }
    int best = 0;
    for (int k = 1; k < 256 && hits[size_t(misreadByte - best + 256) % 256] > 0; ++k)
        if (hits[size_t(misreadByte - k + 256) % 256] < hits[size_t(misreadByte - best + 256) % 256])
            best = k;
    return best;
}

// `markdown` as setMarkdown reads it, with the lists read whole past a misreading of the parser's.
inline void setMarkdownWhole(QTextDocument &document, const QString &markdown)
{
    const int shift = misreadShift(markdown);
    document.setMarkdown(shift > 0 ? QString(shift, u'\n') + markdown : markdown, kMarkdownFeatures);
}

// What an image read side by side with another must share to have come from the same one: its address and
// title.
inline QString imageKey(const QTextCharFormat &format)
{
    using namespace Qt::StringLiterals;
    if (!format.isImageFormat())
        return {};
    return format.toImageFormat().name() + u'\x1f' + format.stringProperty(QTextFormat::ImageTitle);
}

// Qt reads an image whose alt text holds marks or escapes ("![MRI *axial* \~ view](x.png)") as one image per
// run of that text, side by side: as far as the document tells, alike to as many images written side by side
// ("![scan](s.png)![scan](s.png)"). Where the markdown's images begin shows in a second reading, with a sign
// put before each "![" (an unused character of its own): the runs of one image become the one image they
// came from, one character with its alt text whole, and images written side by side stay apart. Should the
// second reading give any other text, nothing is joined.
inline void joinSplitImages(QTextDocument &document, const QString &markdown)
{
    // Only images side by side of one address and title can be runs of one.
    bool neighbours = false;
    for (QTextBlock b = document.begin(); b.isValid() && !neighbours; b = b.next()) {
        QString last;
        for (auto it = b.begin(); !it.atEnd() && !neighbours; ++it) {
            const QString key = imageKey(it.fragment().charFormat());
            neighbours = !key.isEmpty() && (key == last || it.fragment().length() > 1);
            last = key;
        }
    }
    if (!neighbours)
        return;
    QChar sign(0xE000);
    while (markdown.contains(sign) && sign.unicode() < 0xF8FF)
        sign = QChar(sign.unicode() + 1);
    if (markdown.contains(sign))
        return;
    QString marked;
    marked.reserve(markdown.size() + markdown.size() / 8);
    qsizetype backslashes = 0;
    for (qsizetype k = 0; k < markdown.size(); ++k) {
        const QChar c = markdown.at(k);
        // An escaped "!" begins no image.
        if (c == u'!' && backslashes % 2 == 0 && k + 1 < markdown.size() && markdown.at(k + 1) == u'[')
            marked += sign;
        marked += c;
        backslashes = c == u'\\' ? backslashes + 1 : 0;
    }
    QTextDocument probe;
    probe.setUndoRedoEnabled(false);
    setMarkdownWhole(probe, marked);
    const QString read = document.toRawText();
    const QString probed = probe.toRawText();
    // Each image that goes on with the image before it: its position.
    std::vector<int> runs;
    qsizetype j = 0;
    for (qsizetype i = 0; i < read.size(); ++i, ++j) {
        bool begins = false;
        for (; j < probed.size() && probed.at(j) == sign; ++j)
            begins = true;
        if (j >= probed.size() || probed.at(j) != read.at(i))
            return;
        if (begins || i == 0 || read.at(i) != QChar::ObjectReplacementCharacter ||
            read.at(i - 1) != QChar::ObjectReplacementCharacter)
            continue;
        QTextCursor here(&document);
        here.setPosition(int(i) + 1);
        QTextCursor before(&document);
        before.setPosition(int(i));
        if (const QString key = imageKey(here.charFormat());
            !key.isEmpty() && key == imageKey(before.charFormat()))
            runs.push_back(int(i));
    }
    for (; j < probed.size() && probed.at(j) == sign; ++j) {
    }
    if (j != probed.size() || runs.empty())
        return;
    // From the last, so that the positions before stay where they are.
    for (auto last = runs.rbegin(); last != runs.rend();) {
        auto first = last;
        while (std::next(first) != runs.rend() && *std::next(first) == *first - 1)
            ++first;
        const int from = *first - 1; // the image the runs go on with
        const int to = *last + 1;
        QString alt;
        for (int p = from; p < to; ++p) {
            QTextCursor c(&document);
            c.setPosition(p + 1);
            alt += c.charFormat().stringProperty(QTextFormat::ImageAltText);
        }
        QTextCursor image(&document);
        image.setPosition(from + 1);
        QTextImageFormat whole = image.charFormat().toImageFormat();
        whole.setProperty(QTextFormat::ImageAltText, alt);
        image.setPosition(from);
        image.setPosition(from + 1, QTextCursor::KeepAnchor);
        image.setCharFormat(whole);
        QTextCursor rest(&document);
        rest.setPosition(from + 1);
        rest.setPosition(to, QTextCursor::KeepAnchor);
        rest.removeSelectedText();
        last = std::next(first);
    }
}

// Reads `markdown` into `document` as setMarkdown does, inside one edit block: outside one, Qt's reader
// lays out the whole block again for every piece of text it adds, so that a long line with many escapes
// or marks takes time growing with its square (seconds for 40 KB).
//
// Qt's reader keeps a column's alignment in its body cells only, and merges the empty cells that end a row
// into the cell before them: a column whose body cells are empty, or a table of a header alone, loses it.
// The alignment of each table's delimiter row is put on its header cells too, where it shows, and where
// the writer finds it when no body cell has it. Lists are read whole past a misreading of the parser's
// (`misreadShift`), and an image whose alt text Qt split is one image again (`joinSplitImages`).
inline void readMarkdown(QTextDocument &document, const QString &markdown)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    setMarkdownWhole(document, markdown);
    cursor.endEditBlock();
    // Tables show among the document's frames only once the edit block that made them has ended.
    cursor.joinPreviousEditBlock();
    markTables(document, markdown);
    joinCellLines(document);
    alignImageItems(document);
    joinSplitImages(document, markdown);
    cursor.endEditBlock();
}

} // namespace vesparo
