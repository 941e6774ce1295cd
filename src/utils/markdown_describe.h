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
#include <vector>

namespace vesparo::markdown {

// The runs of a block, character by character, merged where they read alike. Markdown cannot say that a
// blank is bold or struck ("**a **" is no emphasis), nor start or end a block with blanks or line breaks:
// blanks carry only code, and the block's own leading and trailing blanks and breaks do not count.
inline QString describeRuns(const QTextBlock &b, bool inHeading)
{
    using namespace Qt::StringLiterals;
    struct Run {
        QString text;
        QString format;
    };
    QList<Run> runs;
    auto add = [&](QChar ch, const QString &format) {
        if (!runs.isEmpty() && runs.back().format == format)
            runs.back().text += ch;
        else
            runs.append({QString(ch), format});
    };
    QString pendingImage; // one image whose alt text Qt split into runs
    QString pendingKey;
    auto flushImage = [&] {
        if (!pendingImage.isEmpty())
            runs.append({pendingImage, u"img"_s});
        pendingImage.clear();
        pendingKey.clear();
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat c = it.fragment().charFormat();
        if (c.isImageFormat()) {
            // Runs of one address and title side by side are one image whose alt text Qt split.
            const QTextImageFormat image = c.toImageFormat();
            const QString key =
                image.name() + u" \""_s + image.stringProperty(QTextFormat::ImageTitle) + u'"';
            QString alt;
            for (int i = 0; i < it.fragment().length(); ++i)
                alt += image.stringProperty(QTextFormat::ImageAltText);
            if (key != pendingKey) {
                flushImage();
                pendingKey = key;
                pendingImage = key + u' ';
            }
            pendingImage += alt;
            continue;
        }
        flushImage();
        QString format;
        // A heading's runs are bold with its size, and bold written inside it shows no more; outside a
        // heading (a heading's format in a cell or an item, which markdown cannot hold) that bold shows,
        // but on code, which the reader gives no emphasis, as the editor leaves it.
        const bool code = c.fontFixedPitch() || c.fontFamilies().toStringList().contains(u"monospace"_s);
        if (c.fontWeight() >= QFont::DemiBold && !inHeading &&
            !(code && c.hasProperty(QTextFormat::FontSizeAdjustment)))
            format += u'b';
        if (c.fontItalic())
            format += u'i';
        if (c.fontStrikeOut())
            format += u's';
        // A blank is no emphasis, and where a link begins or ends around blanks does not show.
        const QString bare = code ? u"c"_s : QString();
        if (code)
            format += u'c';
        if (c.isAnchor())
            format += u" a="_s + c.anchorHref();
        for (const QChar ch : it.fragment().text())
            add(ch, ch == u' ' || ch == u'\t' ? bare : format);
    }
    flushImage();
    // Blanks and line breaks that open or close the block, outside code.
    const auto edge = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == QChar(0x2028); };
    while (!runs.isEmpty() && runs.front().format != u"img"_s && !runs.front().format.startsWith(u'c')) {
        Run &r = runs.front();
        qsizetype begin = 0;
        while (begin < r.text.size() && edge(r.text.at(begin)))
            ++begin;
        r.text.remove(0, begin);
        if (!r.text.isEmpty())
            break;
        runs.removeFirst();
    }
    while (!runs.isEmpty() && runs.back().format != u"img"_s && !runs.back().format.startsWith(u'c')) {
        Run &r = runs.back();
        while (!r.text.isEmpty() && edge(r.text.back()))
            r.text.chop(1);
        if (!r.text.isEmpty())
            break;
        runs.removeLast();
    }
    QString out;
    for (const Run &r : runs)
        out += u'{' + r.text + u'|' + r.format + u'}';
    return out;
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
            return horizontal(cell.firstCursorPosition().blockFormat());
    const QTextBlockFormat header = table.cellAt(0, column).firstCursorPosition().blockFormat();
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
    QString block(const QTextBlock &b)
    {
        using namespace Qt::StringLiterals;
        const QTextBlockFormat f = b.blockFormat();
        QString out = u"["_s;
        // A rule is never an item, though Qt hands an empty item's list to a rule before it.
        const bool rule = f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        QTextList *list = rule ? nullptr : b.textList();
        if (list) {
            const int indent = list->format().indent();
            while (!m_lists.empty() && m_lists.back().first != list && m_lists.back().second >= indent)
                m_lists.pop_back();
            if (m_lists.empty() || m_lists.back().first != list) {
                // Markdown joins two bullet lists that follow each other unless their bullets differ, so
                // the second one's bullet, and with it its style, may change.
                const size_t depth = m_lists.size();
                if (m_lastWasItem && depth < m_lastItemPath.size() && m_lastItemPath[depth].first != list &&
                    list->format().style() > QTextListFormat::ListDecimal)
                    m_anyBullet.insert(list);
                m_lists.push_back({list, indent});
            }
            // Lists are numbered as they show: an empty item Qt keeps (or drops) names no list.
            if (!m_ids.contains(list) && !b.text().trimmed().isEmpty())
                m_ids.insert(list, int(m_ids.size()));
            if (!b.text().trimmed().isEmpty())
                m_lastItemPath = m_lists;
            // Nesting counts the lists that show: the list of an empty item Qt dropped holds nothing.
            const auto depth = std::count_if(m_lists.begin(), m_lists.end(),
                                             [this](const auto &open) { return m_ids.contains(open.first); });
            const QString style =
                m_anyBullet.contains(list) ? u"bullet"_s : QString::number(list->format().style());
            out += u"list "_s + style + u" d"_s + QString::number(depth) + u" L"_s +
                   QString::number(m_ids.value(list)) + u'#' + QString::number(list->itemNumber(b)) +
                   u" marker "_s + QString::number(int(f.marker())) + u' ';
        } else if (!b.text().trimmed().isEmpty() || f.hasProperty(QTextFormat::BlockCodeFence) || rule) {
            // A block that shows nothing (an empty line between items) ends no list.
            m_lists.clear();
        }
        // Qt can read a heading inside a list item (a lazy line under a dash) but reads no heading written
        // inside one: "- ## x" is a heading outside the list. Such a heading is written as the item's text.
        out += u"h"_s + QString::number(b.textList() ? 0 : f.headingLevel()) + u" q"_s +
               QString::number(f.intProperty(QTextFormat::BlockQuoteLevel));
        if (f.hasProperty(QTextFormat::BlockCodeFence))
            out += u" code:"_s + f.stringProperty(QTextFormat::BlockCodeLanguage);
        if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            out += u" rule"_s;
        // Written as the item's text, such a heading shows the bold written inside it.
        return out + u"] "_s + describeRuns(b, f.headingLevel() > 0 && !b.textList());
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
                                text += describeRuns(ci.currentBlock(), r == 0);
                        m_out << u"  cell "_s + text;
                    }
            } else if (QTextFrame *child = it.currentFrame()) {
                this->frame(child);
            } else {
                const QTextBlock b = it.currentBlock();
                const QString text = block(b);
                const bool shown =
                    !b.text().trimmed().isEmpty() ||
                    b.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
                    b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
                if (shown)
                    m_out << text;
                const bool item = b.textList() && !b.blockFormat().hasProperty(
                                                      QTextFormat::BlockTrailingHorizontalRulerWidth);
                if (shown || item)
                    m_lastWasItem = item;
            }
        }
    }

    QStringList m_out;
    std::vector<std::pair<QTextList *, int>> m_lists;
    std::vector<std::pair<QTextList *, int>> m_lastItemPath;
    bool m_lastWasItem = false;
    QSet<QTextList *> m_anyBullet;
    QHash<QTextList *, int> m_ids;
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
