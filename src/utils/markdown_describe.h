#pragma once

// What a reader sees of a document: blocks with their kind, nesting and markers, and runs with their
// formats. Two documents that describe alike show the same to the reader.

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

namespace vesparo::markdown {

// How the runs of one character format read, told once per format of a document: a document holds few
// formats, shared by its fragments. Keyed by the format's index in the document, and whether in a heading.
struct RunFormat {
    bool image = false;
    QString key;    // an image's address and title
    QString alt;    // an image's alt text, once
    QString format; // text's markers
    QString bare;   // blanks' markers
};
using RunFormats = std::unordered_map<qint64, RunFormat>;

inline RunFormat runFormat(const QTextCharFormat &c, bool inHeading)
{
    using namespace Qt::StringLiterals;
    RunFormat out;
    if (c.isImageFormat()) {
        const QTextImageFormat image = c.toImageFormat();
        out.image = true;
        out.key = image.name() + u" \""_s + image.stringProperty(QTextFormat::ImageTitle) + u'"';
        out.alt = image.stringProperty(QTextFormat::ImageAltText);
        return out;
    }
    // A heading's runs are bold with its size, and bold written inside it shows no more; outside a
    // heading (a heading's format in a cell or an item, which markdown cannot hold) that bold shows,
    // but on code, which the reader gives no emphasis, as the editor leaves it.
    const bool code = c.fontFixedPitch() || (c.hasProperty(QTextFormat::FontFamilies) &&
                                             c.fontFamilies().toStringList().contains(u"monospace"_s));
    if (c.fontWeight() >= QFont::DemiBold && !inHeading &&
        !(code && c.hasProperty(QTextFormat::FontSizeAdjustment)))
        out.format += u'b';
    if (c.fontItalic())
        out.format += u'i';
    if (c.fontStrikeOut())
        out.format += u's';
    // A blank is no emphasis, and where a link begins or ends around blanks does not show.
    out.bare = code ? u"c"_s : QString();
    if (code)
        out.format += u'c';
    if (c.isAnchor())
        out.format += u" a="_s + c.anchorHref();
    return out;
}

// The runs of a block, character by character, merged where they read alike. Markdown cannot say that a
// blank is bold or struck ("**a **" is no emphasis), nor start or end a block with blanks or line breaks:
// blanks carry only code, and the block's own leading and trailing blanks and breaks do not count.
inline QString describeRuns(const QTextBlock &b, bool inHeading, RunFormats &formats)
{
    using namespace Qt::StringLiterals;
    struct Run {
        QString text;
        QString format;
    };
    std::vector<Run> runs;
    // Text is added a stretch of one format at a time: a section describes on every save.
    auto add = [&](QStringView text, const QString &format) {
        if (!runs.empty() && runs.back().format == format)
            runs.back().text += text;
        else
            runs.push_back({text.toString(), format});
    };
    const auto blank = [](QChar ch) { return ch == u' ' || ch == u'\t'; };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const qint64 index = qint64(fragment.charFormatIndex()) * 2 + (inHeading ? 1 : 0);
        auto known = formats.find(index);
        if (known == formats.end())
            known = formats.emplace(index, runFormat(fragment.charFormat(), inHeading)).first;
        const RunFormat &f = known->second;
        if (f.image) {
            // Each image is one character, one beside another too.
            for (int k = 0; k < fragment.length(); ++k)
                runs.push_back({f.key + u' ' + f.alt, u"img"_s});
            continue;
        }
        const QString &format = f.format;
        const QString &bare = f.bare;
        const QString text = fragment.text();
        // Plain text and its blanks read alike: the fragment is one stretch.
        if (format == bare) {
            add(text, format);
            continue;
        }
        for (qsizetype i = 0; i < text.size();) {
            const bool blanks = blank(text.at(i));
            qsizetype end = i + 1;
            while (end < text.size() && blank(text.at(end)) == blanks)
                ++end;
            add(QStringView(text).sliced(i, end - i), blanks ? bare : format);
            i = end;
        }
    }
    // Blanks and line breaks that open or close the block, outside code.
    const auto edge = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == QChar(0x2028); };
    size_t first = 0;
    while (first < runs.size() && runs[first].format != u"img"_s && !runs[first].format.startsWith(u'c')) {
        Run &r = runs[first];
        qsizetype begin = 0;
        while (begin < r.text.size() && edge(r.text.at(begin)))
            ++begin;
        r.text.remove(0, begin);
        if (!r.text.isEmpty())
            break;
        ++first;
    }
    size_t last = runs.size();
    while (last > first && runs[last - 1].format != u"img"_s && !runs[last - 1].format.startsWith(u'c')) {
        Run &r = runs[last - 1];
        qsizetype end = r.text.size();
        while (end > 0 && edge(r.text.at(end - 1)))
            --end;
        r.text.truncate(end);
        if (!r.text.isEmpty())
            break;
        --last;
    }
    qsizetype size = 0;
    for (size_t i = first; i < last; ++i)
        size += runs[i].text.size() + runs[i].format.size() + 3;
    QString out;
    out.reserve(size);
    for (size_t i = first; i < last; ++i)
        out += u'{' + runs[i].text + u'|' + runs[i].format + u'}';
    return out;
}

// A cell's first block, found without a cursor: a cursor lays its block out (Qt places the cursor on a
// line), work a document that is only read and written never needs.
inline QTextBlock firstBlock(const QTextTableCell &cell, const QTextTable &table)
{
    return table.document()->findBlock(cell.firstPosition());
}

// How a table's column is aligned, as a reader shows it: by the first body cell that begins in the column
// (Qt's reader merges the empty cells that end a row into the cell before them, which takes that cell's
// alignment), else by the header cell's own, which Qt's reader never sets but an editor may.
inline Qt::Alignment columnAlignment(const QTextTable &table, int column)
{
    auto horizontal = [](const QTextBlockFormat &f) -> Qt::Alignment {
        const Qt::Alignment a = f.alignment();
        return a & Qt::AlignHCenter ? Qt::AlignHCenter : a & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft;
    };
    for (int row = 1; row < table.rows(); ++row)
        if (const QTextTableCell cell = table.cellAt(row, column); cell.column() == column)
            return horizontal(firstBlock(cell, table).blockFormat());
    const QTextBlockFormat header = firstBlock(table.cellAt(0, column), table).blockFormat();
    return header.hasProperty(QTextFormat::BlockAlignment) ? horizontal(header)
                                                           : Qt::Alignment(Qt::AlignLeft);
}

// Lists are told by their nesting, not by Qt's indent numbers, and by the order in which they begin.
class Describer {
public:
    QString describe(const QTextDocument &doc)
    {
        frame(doc.rootFrame());
        return m_out.join(u'\n');
    }

private:
    // Blocks that show nothing (empty lines, an empty item) are not told, but still end or keep lists.
    void block(const QTextBlock &b)
    {
        using namespace Qt::StringLiterals;
        const QTextBlockFormat f = b.blockFormat();
        const QString blockText = b.text();
        const bool hasText =
            !std::all_of(blockText.begin(), blockText.end(), [](QChar c) { return c.isSpace(); });
        // A rule is never an item, though Qt hands an empty item's list to a rule before it.
        const bool rule = f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        const bool code = f.hasProperty(QTextFormat::BlockCodeFence);
        const bool shown = hasText || code || rule;
        QTextList *const textList = b.textList();
        QTextList *list = rule ? nullptr : textList;
        // The line is built in place, numbers too: a section has a line for every block, on every save.
        QString out;
        if (shown) {
            out.reserve(64);
            out += u'[';
        }
        const auto number = [&out](qint64 n) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
            out += QLatin1String(digits, end);
        };
        if (list) {
            const QTextListFormat listFormat = list->format();
            const int indent = listFormat.indent();
            while (!m_lists.empty() && m_lists.back().first != list && m_lists.back().second >= indent)
                m_lists.pop_back();
            if (m_lists.empty() || m_lists.back().first != list) {
                // Markdown joins two bullet lists that follow each other unless their bullets differ, so
                // the second one's bullet, and with it its style, may change.
                const size_t depth = m_lists.size();
                if (m_lastWasItem && depth < m_lastItemPath.size() && m_lastItemPath[depth].first != list &&
                    listFormat.style() > QTextListFormat::ListDecimal)
                    m_anyBullet.insert(list);
                m_lists.push_back({list, indent});
            }
            // Lists are numbered as they show: an empty item Qt keeps (or drops) names no list.
            if (hasText) {
                if (!m_ids.contains(list))
                    m_ids.insert(list, int(m_ids.size()));
                m_lastItemPath = m_lists;
            }
            if (shown) {
                // Nesting counts the lists that show: the list of an empty item Qt dropped holds nothing.
                const auto depth = std::count_if(m_lists.begin(), m_lists.end(), [this](const auto &open) {
                    return m_ids.contains(open.first);
                });
                out += u"list "_s;
                if (m_anyBullet.contains(list))
                    out += u"bullet"_s;
                else
                    number(listFormat.style());
                out += u" d"_s;
                number(depth);
                out += u" L"_s;
                number(m_ids.value(list));
                out += u'#';
                number(list->itemNumber(b));
                out += u" marker "_s;
                number(int(f.marker()));
                out += u' ';
            }
        } else if (shown) {
            // A block that shows nothing (an empty line between items) ends no list.
            m_lists.clear();
        }
        if (shown) {
            // Qt can read a heading inside a list item (a lazy line under a dash) but reads no heading
            // written inside one: "- ## x" is a heading outside the list. Such a heading is written as the
            // item's text.
            out += u'h';
            number(textList ? 0 : f.headingLevel());
            out += u" q"_s;
            number(f.intProperty(QTextFormat::BlockQuoteLevel));
            if (code)
                out += u" code:"_s + f.stringProperty(QTextFormat::BlockCodeLanguage);
            if (rule)
                out += u" rule"_s;
            out += u"] "_s;
            // Written as the item's text, such a heading shows the bold written inside it.
            out += describeRuns(b, f.headingLevel() > 0 && !textList, m_formats);
            m_out << out;
        }
        const bool item = textList && !rule;
        if (shown || item)
            m_lastWasItem = item;
    }

    void frame(QTextFrame *frame)
    {
        using namespace Qt::StringLiterals;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
                m_lists.clear();
                m_lastWasItem = false;
                QString aligned;
                for (int c = 0; c < table->columns(); ++c) {
                    const Qt::Alignment a = columnAlignment(*table, c);
                    aligned += a == Qt::AlignHCenter ? u'C' : a == Qt::AlignRight ? u'R' : u'L';
                }
                m_out << u"table %1x%2 %3"_s.arg(table->rows()).arg(table->columns()).arg(aligned);
                for (int r = 0; r < table->rows(); ++r)
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        QString text;
                        // A header cell is bold to every reader (Qt's makes only some of its text bold):
                        // its bold says nothing, as a heading's does not.
                        for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                            if (ci.currentBlock().isValid())
                                text += describeRuns(ci.currentBlock(), r == 0, m_formats);
                        m_out << u"  cell "_s + text;
                    }
            } else if (QTextFrame *child = it.currentFrame()) {
                this->frame(child);
            } else {
                block(it.currentBlock());
            }
        }
    }

    QStringList m_out;
    std::vector<std::pair<QTextList *, int>> m_lists;
    std::vector<std::pair<QTextList *, int>> m_lastItemPath;
    bool m_lastWasItem = false;
    QSet<QTextList *> m_anyBullet;
    QHash<QTextList *, int> m_ids;
    RunFormats m_formats;
};

inline QString describe(const QTextDocument &doc) { return Describer().describe(doc); }

// How far each block that shows stands in from the left, as Qt lays it out: its own indent and its list's
// (Qt adds them), and its margin (a quote's). The nesting `describe` tells can read alike where the
// blocks stand at other depths. With `text`, each line begins with the start of its block's text.
inline QString describeDepths(const QTextDocument &doc, bool text = false)
{
    using namespace Qt::StringLiterals;
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (b.text().trimmed().isEmpty() && !f.hasProperty(QTextFormat::BlockCodeFence) &&
            !f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            continue;
        // A rule is drawn across the page whatever its list.
        const bool rule = f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        const int list = b.textList() && !rule ? b.textList()->format().indent() : 0;
        const QString depth = u"%1 m%2"_s.arg(f.indent() + list).arg(f.leftMargin());
        out << (text ? b.text().simplified().left(12) + u": "_s + depth : depth);
    }
    return out.join(u'\n');
}

} // namespace vesparo::markdown
