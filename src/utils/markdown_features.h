#pragma once

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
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

// Gives each item between `from` and `to` whose text is images alone the depth of the item before it. Qt's
// reader gives such an item, past its list's first, a block indent as deep as the list: it would show one
// level deeper than its list and the items around it, where markdown puts it with them.
inline void alignImageItems(QTextDocument &document, int from = 0, int to = std::numeric_limits<int>::max())
{
    for (QTextBlock b = document.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        QTextList *list = b.textList();
        if (!list)
            continue;
        const QString text = b.text();
        if (text.isEmpty() || std::any_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return c != QChar::ObjectReplacementCharacter; }))
            continue;
        const int index = list->itemNumber(b);
        const int depth = index > 0 ? list->item(index - 1).blockFormat().indent() : b.blockFormat().indent();
        if (b.blockFormat().indent() != depth) {
            QTextBlockFormat format = b.blockFormat();
            format.setIndent(depth);
            QTextCursor(b).setBlockFormat(format);
        }
    }
}

// Reads `markdown` into `document` as setMarkdown does, inside one edit block: outside one, Qt's reader
// lays out the whole block again for every piece of text it adds, so that a long line with many escapes
// or marks takes time growing with its square (seconds for 40 KB).
//
// Qt's reader keeps a column's alignment in its body cells only, and merges the empty cells that end a row
// into the cell before them: a column whose body cells are empty, or a table of a header alone, loses it.
// The alignment of each table's delimiter row is put on its header cells too, where it shows, and where
// the writer finds it when no body cell has it.
inline void readMarkdown(QTextDocument &document, const QString &markdown)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.setMarkdown(markdown, kMarkdownFeatures);
    cursor.endEditBlock();
    // Tables show among the document's frames only once the edit block that made them has ended.
    cursor.joinPreviousEditBlock();
    markTables(document, markdown);
    joinCellLines(document);
    alignImageItems(document);
    cursor.endEditBlock();
}

} // namespace vesparo
