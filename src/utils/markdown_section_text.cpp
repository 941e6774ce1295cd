#include "utils/markdown_section_text.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

bool isBlank(QStringView line) { return line.trimmed().isEmpty(); }

// The fence a line opens or closes: its character and length, or none.
std::pair<QChar, qsizetype> fenceOf(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line.at(i) == u' ')
        ++i;
    if (i >= line.size() || (line.at(i) != u'`' && line.at(i) != u'~'))
        return {QChar(), 0};
    const QChar c = line.at(i);
    qsizetype n = 0;
    while (i + n < line.size() && line.at(i + n) == c)
        ++n;
    return n >= 3 ? std::pair{c, n} : std::pair{QChar(), qsizetype(0)};
}

// What a line holds inside the marks of the quotes it stands in: the reader reads that as a line of its own
// in the quote, an item's lines indented under it as they are outside one.
QStringView unquoted(QStringView line)
{
    for (;;) {
        qsizetype i = 0;
        while (i < line.size() && i < 3 && line.at(i) == u' ')
            ++i;
        if (i >= line.size() || line.at(i) != u'>')
            return line;
        line = line.mid(i + 1);
        if (!line.isEmpty() && line.at(0) == u' ')
            line = line.mid(1);
    }
}

// How many quotes `line` stands in.
int quotesOf(QStringView line)
{
    for (int quotes = 0;; ++quotes) {
        qsizetype i = 0;
        while (i < line.size() && i < 3 && line.at(i) == u' ')
            ++i;
        if (i >= line.size() || line.at(i) != u'>')
            return quotes;
        line = line.mid(i + 1);
    }
}

bool blankOrIndented(QStringView line) { return isBlank(line) || line.at(0) == u' ' || line.at(0) == u'\t'; }

// Whether a chunk may begin at `line`, read alone as its first line. A line indented goes on with an item of
// the list before it (its text, a rule, a heading, a nested list), which a chunk read alone would take out of
// the item and end the list there; so does a quoted line indented inside its quote (">   - nested"). An item
// goes on with the list before it when loaded (the lines between that Qt's reader indents show they stood in
// an item), but not after a rule, a heading or a table in an item, which it reads without an indent:
// `afterUnindented` tells that one stood among the indented lines with text since the last line that is not
// indented (a paragraph after a rule in an item keeps it so).
bool canBeginChunk(QStringView line, bool afterUnindented)
{
    if (blankOrIndented(line) || blankOrIndented(unquoted(line)))
        return false;
    static const QRegularExpression item(uR"(^([-+*]|[0-9]{1,9}[.)])([ \t]|$))"_s);
    return !afterUnindented || !item.match(unquoted(line)).hasMatch();
}

// Whether `line`, inside its quotes, stands in an item as a rule, a heading or a table's row: what Qt's
// reader does not indent.
bool unindentedInItem(QStringView line)
{
    line = unquoted(line);
    if (isBlank(line) || (line.at(0) != u' ' && line.at(0) != u'\t'))
        return false;
    static const QRegularExpression kind(uR"(^[ \t]*(#{1,6}([ \t]|$)|\||([-*_])([ \t]*\3){2,}[ \t]*$))"_s);
    return kind.match(line).hasMatch();
}

// Whether `line`, inside its quotes, is a table's delimiter row ("| --- | :-: |"), which makes a table of the
// line before it when that holds a "|".
bool isDelimiterRow(QStringView line)
{
    static const QRegularExpression row(
        uR"(^[ \t]*\|?[ \t]*:?-+:?[ \t]*(\|[ \t]*:?-+:?[ \t]*)*\|?[ \t]*$)"_s);
    line = unquoted(line);
    return line.contains(u'|') && row.match(line).hasMatch();
}

// Whether `line` underlines the paragraph line before it into a heading ("===" or "---").
bool isUnderline(QStringView line)
{
    static const QRegularExpression underline(uR"(^ {0,3}(=+|-+)[ \t]*$)"_s);
    return underline.match(unquoted(line)).hasMatch();
}

} // namespace

QStringList MarkdownSectionText::splitIntoChunks(const QString &markdown, qsizetype limit, QStringList *joins)
{
    if (joins)
        joins->clear();
    if (markdown.size() <= limit)
        return {markdown};
    const QStringList lines = markdown.split(u'\n');
    QStringList chunks;
    qsizetype start = 0;   // first line of the current chunk
    qsizetype size = 0;    // characters of the current chunk, a line break after each line
    qsizetype longest = 0; // the current chunk's longest line
    // The current chunk's last blank line outside a fence that a chunk may begin after.
    qsizetype lastBlank = -1;
    QChar fence;
    qsizetype fenceLength = 0;
    bool afterUnindented = false; // an `unindentedInItem` line since the last line with text at the margin
    // In a table: from its delimiter row to the next blank line. Qt's reader goes on with a table past
    // headings, fences and indented lines (they are its rows): only a blank line surely ends it.
    bool inTable = false;
    int fenceQuotes = 0;  // the quotes the open fence stands in: it ends with them
    qsizetype closed = 0; // chunks closed so far
    auto close = [&](qsizetype end, qsizetype next, const QString &join) {
        chunks << lines.mid(start, end - start).join(u'\n');
        if (joins)
            *joins << join;
        start = next;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QStringView inQuotes = unquoted(line);
        const bool blank = isBlank(line) || isBlank(inQuotes);
        if (blank)
            inTable = false;
        else if (fence.isNull() && i > 0 && isDelimiterRow(line) && unquoted(lines.at(i - 1)).contains(u'|'))
            inTable = true;
        if (!fence.isNull() && quotesOf(line) < fenceQuotes)
            fence = QChar();
        // A part is read alone: it never begins inside a table (its rows would read as a paragraph), inside
        // code, or at the line that makes a heading of the one before it.
        const bool canBegin = !inTable && canBeginChunk(line, afterUnindented) &&
                              !(i > start && !isBlank(lines.at(i - 1)) && isUnderline(line));
        // The line that goes past the limit may begin the next chunk itself: the text before it stays in
        // this one, as it would in the chunk of a text saved with more before it.
        if (fence.isNull() && canBegin && i - 1 > start && isBlank(lines.at(i - 1)))
            lastBlank = i - 1;
        if (size + line.size() > limit && i > start) {
            if (lastBlank > start) {
                // The blank line goes into the join, so that the two chunks meet as they stood.
                close(lastBlank, lastBlank + 1, u"\n\n"_s);
            } else if (fence.isNull() &&
                       (canBegin ||
                        (!inTable && size + line.size() - std::max(longest, line.size()) > limit))) {
                // Where no chunk can begin, the chunk grows, but by no more than the limit beside its longest
                // line: a text made of nothing but a list's inner lines still loads in parts. A table and
                // code are one part, however long.
                close(i, i, u"\n"_s);
            }
            if (chunks.size() != closed) {
                closed = chunks.size();
                size = 0;
                longest = 0;
                for (qsizetype k = start; k < i; ++k) {
                    size += lines.at(k).size() + 1;
                    longest = std::max(longest, lines.at(k).size());
                }
                lastBlank = -1;
            }
        }
        if (fence.isNull() && canBegin && i - 1 > start && isBlank(lines.at(i - 1)))
            lastBlank = i - 1;
        size += line.size() + 1;
        longest = std::max(longest, line.size());
        if (const QStringView inQuote = unquoted(line); !isBlank(inQuote))
            afterUnindented = unindentedInItem(line) ||
                              (afterUnindented && (blankOrIndented(line) || blankOrIndented(inQuote)));
        // A fence's line in a table is one of its rows.
        const auto [c, n] = fenceOf(inQuotes);
        if (fence.isNull() && n > 0 && !inTable) {
            fence = c;
            fenceLength = n;
            fenceQuotes = quotesOf(line);
        } else if (!fence.isNull() && c == fence && n >= fenceLength && inQuotes.trimmed().size() == n) {
            fence = QChar();
        }
    }
    if (start < lines.size())
        chunks << lines.mid(start).join(u'\n');
    else if (joins && !joins->isEmpty())
        joins->removeLast();
    if (chunks.isEmpty())
        chunks << QString();
    if (joins)
        while (joins->size() > chunks.size() - 1)
            joins->removeLast();
    return chunks;
}

QString MarkdownSectionText::cleanEscapes(const QString &markdown)
{
    static const QString removable = u".(),:;!?"_s;
    QString out;
    out.reserve(markdown.size());
    QChar fence;
    qsizetype fenceLength = 0;
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        const QChar c = markdown.at(i);
        // Code is written as it reads: a backslash in a fenced block or a code span is part of the text.
        if (i == 0 || markdown.at(i - 1) == u'\n') {
            const qsizetype lineEnd = markdown.indexOf(u'\n', i);
            const QStringView line = QStringView(markdown).mid(i, lineEnd < 0 ? -1 : lineEnd - i);
            const auto [f, n] = fenceOf(line);
            if (fence.isNull() && n > 0) {
                fence = f;
                fenceLength = n;
                out += line;
                i += line.size() - 1;
                continue;
            }
            if (!fence.isNull() && !line.isEmpty()) {
                if (f == fence && n >= fenceLength && line.trimmed().size() == n)
                    fence = QChar();
                out += line;
                i += line.size() - 1;
                continue;
            }
        }
        if (!fence.isNull()) {
            out += c; // an empty line of code
            continue;
        }
        if (c == u'`') {
            qsizetype n = 0;
            while (i + n < markdown.size() && markdown.at(i + n) == u'`')
                ++n;
            const QString run(n, u'`');
            qsizetype close = markdown.indexOf(run, i + n);
            while (close >= 0 && close + n < markdown.size() && markdown.at(close + n) == u'`') {
                qsizetype after = close;
                while (after < markdown.size() && markdown.at(after) == u'`')
                    ++after;
                close = markdown.indexOf(run, after);
            }
            const qsizetype end = close >= 0 ? close + n : i + n;
            out += QStringView(markdown).mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c != u'\\' || i + 1 >= markdown.size()) {
            out += c;
            continue;
        }
        const QChar next = markdown.at(i + 1);
        if (next == u'\\') {
            out += u"\\\\"_s;
            ++i;
            continue;
        }
        bool keep = !removable.contains(next);
        if (next == u'!' && i + 2 < markdown.size() && markdown.at(i + 2) == u'[')
            keep = true;
        // "\://" and "www\." keep the reader from finding an address inside a link's destination, where one
        // found would stop the emphasis around the link from pairing.
        if (next == u':' && QStringView(markdown).sliced(i + 2).startsWith(u"//"))
            keep = true;
        if (next == u'.' && out.endsWith(u"www"_s, Qt::CaseInsensitive))
            keep = true;
        if (next == u'.' || next == u')') {
            // "2024\." where a line's text begins: without the backslash it would start a numbered list.
            qsizetype d = out.size();
            while (d > 0 && out.at(d - 1).isDigit() && out.at(d - 1).unicode() < 128)
                --d;
            const qsizetype digits = out.size() - d;
            if (digits > 0 && digits <= 9 && (d == 0 || out.at(d - 1).isSpace() || out.at(d - 1) == u'>'))
                keep = true;
        }
        if (keep)
            out += c;
        // The escaped character is text, never the start of a code span.
        out += next;
        ++i;
    }
    return out;
}

} // namespace vesparo
