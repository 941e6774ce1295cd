#pragma once

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <vector>

namespace vesparo {

// How every markdown in the program is read: GitHub's features without the underline flag (which would
// load `_em_` as underline and save `__strong__` back as `_x_`), and raw HTML shown as the text it is, so
// that service text can neither hide content nor make the document load files.
inline constexpr QTextDocument::MarkdownFeatures kMarkdownFeatures = QTextDocument::MarkdownFeatures(
    QTextDocument::MarkdownNoHTML | (QTextDocument::MarkdownDialectGitHub & ~0x4000));

// The alignments of the delimiter rows of the tables in `markdown`, in order ('L', 'C' or 'R' a column),
// outside fenced code. A table's rows may open with the quotes and indentation of the blocks it is in.
inline QStringList tableAlignments(const QString &markdown)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression delimiterRow(
        uR"(^\|?[ \t]*:?-+:?[ \t]*(\|[ \t]*:?-+:?[ \t]*)*\|?[ \t]*$)"_s);
    QStringList tables;
    const QStringList lines = markdown.split(u'\n');
    QString fence;
    auto body = [](const QString &line) {
        qsizetype i = 0;
        while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t' || line.at(i) == u'>'))
            ++i;
        return line.sliced(i).trimmed();
    };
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
        QString aligned;
        for (const QString &cell : cells.split(u'|')) {
            const QString c = cell.trimmed();
            aligned += c.endsWith(u':') ? (c.startsWith(u':') ? u'C' : u'R') : u'L';
        }
        tables << aligned;
    }
    return tables;
}

inline void alignHeaders(QTextDocument &document, const QString &markdown)
{
    if (!markdown.contains(u'|'))
        return;
    std::vector<QTextTable *> tables;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            tables.push_back(table);
    const QStringList aligned = tableAlignments(markdown);
    // Where the text's tables cannot be told apart from what Qt read, nothing is changed.
    if (tables.empty() || qsizetype(tables.size()) != aligned.size())
        return;
    for (size_t t = 0; t < tables.size(); ++t) {
        const QString &columns = aligned.at(qsizetype(t));
        if (columns.size() != tables[t]->columns())
            return;
    }
    for (size_t t = 0; t < tables.size(); ++t) {
        const QString &columns = aligned.at(qsizetype(t));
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
    alignHeaders(document, markdown);
    cursor.endEditBlock();
}

} // namespace vesparo
