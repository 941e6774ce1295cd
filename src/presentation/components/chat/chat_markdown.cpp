#include "presentation/components/chat/chat_markdown.h"

#include "presentation/components/markdown_view/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr qreal kBlockGap = 8;
// Outside text: parsing is bounded by a size limit per block (a reply without blank lines).
constexpr qsizetype kMaxBlock = 200000;

// The service may name any file as an image (a device that never ends, a path on this machine): answers
// load no resource at all, and the images themselves are dropped as the text is read.
class ServiceTextDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

ChatMarkdown::ChatMarkdown() = default;
ChatMarkdown::~ChatMarkdown() = default;

QList<QString> ChatMarkdown::splitBlocks(const QString &markdown)
{
    QList<QString> blocks;
    for (auto &[offset, source] : splitFrom(markdown, 0))
        blocks << std::move(source);
    return blocks;
}

QList<std::pair<qsizetype, QString>> ChatMarkdown::splitFrom(const QString &markdown, qsizetype from)
{
    QList<std::pair<qsizetype, QString>> blocks;
    QString current;
    qsizetype currentStart = from;
    bool fenced = false;
    qsizetype lineStart = from;
    while (lineStart <= markdown.size()) {
        qsizetype lineEnd = markdown.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = markdown.size();
        const QStringView line = QStringView(markdown).sliced(lineStart, lineEnd - lineStart);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u"```"))
            fenced = !fenced;
        if (!fenced && trimmed.isEmpty()) {
            if (!current.isEmpty())
                blocks.append({currentStart, current});
            current.clear();
        } else {
            if (current.isEmpty())
                currentStart = lineStart;
            else
                current += u'\n';
            current += line;
        }
        lineStart = lineEnd + 1;
    }
    if (!current.isEmpty())
        blocks.append({currentStart, current});
    return blocks;
}

void ChatMarkdown::setPlainText(const QString &text)
{
    m_plain = true;
    m_text = text;
    auto block = std::make_shared<Block>();
    block->source = text;
    block->document = std::make_unique<ServiceTextDocument>();
    block->document->setDocumentMargin(0);
    block->document->setUndoRedoEnabled(false);
    if (m_font != QFont())
        block->document->setDefaultFont(m_font);
    block->document->setPlainText(text);
    block->document->setTextWidth(m_width);
    block->height = block->document->size().height();
    m_blocks = {block};
    relayout();
    m_changedTop = 0;
}

void ChatMarkdown::setText(const QString &markdown) { setText(markdown, false); }

void ChatMarkdown::setText(const QString &markdown, bool growing)
{
    if (markdown == m_text && growing == m_growing && !m_plain)
        return;
    if (std::exchange(m_plain, false))
        m_blocks.clear();
    const QString previous = std::exchange(m_text, markdown);
    m_growing = growing;
    // Text that only grew at its end keeps every block before its last one: they were closed by a blank
    // line outside a code fence, and only what follows is split again.
    qsizetype kept = 0;
    qsizetype from = 0;
    if (!m_blocks.isEmpty() && markdown.startsWith(previous)) {
        kept = m_blocks.size() - 1;
        while (kept > 0 && m_blocks.at(kept)->continuation)
            --kept;
        from = m_blocks.at(kept)->offset;
    }
    struct Source {
        qsizetype offset;
        QString text;
        bool continuation;
    };
    QList<Source> sources;
    for (auto &[offset, source] : splitFrom(markdown, from))
        sources.append({offset, std::move(source), false});
    // A growing text changes at its end: the finished lines of the last block keep their parse and only
    // the line being written is parsed again, on its own. Inside an open code fence the line belongs to
    // the code, and a table row shows once its line is complete.
    if (growing && !sources.isEmpty() && !markdown.endsWith(u'\n')) {
        const QString last = sources.last().text;
        const qsizetype cut = last.lastIndexOf(u'\n');
        const bool fenced = QStringView(last).count(u"```") % 2 != 0;
        if (cut >= 0 && !fenced) {
            const QString tail = last.mid(cut + 1).trimmed();
            sources.last().text = last.left(cut);
            if (!tail.isEmpty() && !tail.startsWith(u'|'))
                sources.append({sources.last().offset + cut + 1, tail, true});
        }
    }
    QList<std::shared_ptr<Block>> next = m_blocks.mid(0, kept);
    next.reserve(kept + sources.size());
    qsizetype firstNew = -1;
    // Whether the first changed block only had words added at its end.
    bool appendedFirst = false;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const qsizetype i = kept + s;
        const auto &source = sources.at(s);
        const bool last = s == sources.size() - 1;
        if (i < m_blocks.size() && m_blocks.at(i)->continuation == source.continuation &&
            (!m_blocks.at(i)->provisional || (growing && last))) {
            const auto &block = m_blocks.at(i);
            if (block->source == source.text) {
                block->offset = source.offset;
                next << block;
                continue;
            }
            // Plain words typed on at the end of the line being written need no parse.
            if (growing && last && appendPlain(*block, source.text)) {
                block->offset = source.offset;
                if (firstNew < 0) {
                    firstNew = i;
                    appendedFirst = true;
                }
                next << block;
                continue;
            }
        }
        if (firstNew < 0)
            firstNew = i;
        auto block = std::make_shared<Block>();
        block->source = source.text;
        block->offset = source.offset;
        block->continuation = source.continuation;
        block->document = parse(block->source);
        block->height = block->document->size().height();
        next << block;
    }
    m_blocks = std::move(next);
    // Blocks above the first new one keep their place.
    relayoutFrom(firstNew < 0 ? m_blocks.size() : firstNew);
    if (firstNew < 0)
        firstNew = std::max<qsizetype>(0, m_blocks.size() - 1);
    m_changedTop = firstNew < m_blocks.size()
                       ? m_blocks.at(firstNew)->top + (appendedFirst ? m_blocks.at(firstNew)->changedFrom : 0)
                       : m_height;
}

bool ChatMarkdown::appendPlain(Block &block, const QString &source)
{
    // Characters that never start, end or continue any markdown element in the middle of a line.
    const auto plain = [](QChar c) {
        return c.isLetterOrNumber() || c == u' ' || c == u',' || c == u'\'' || c == u'"' || c == u'?';
    };
    // After a letter or a digit: a line's trailing blanks are not kept, and the new words take the format
    // of the character before them (a heading's, or plain text's).
    if (block.source.isEmpty() || !source.startsWith(block.source) || !block.source.back().isLetterOrNumber())
        return false;
    const QStringView added = QStringView(source).sliced(block.source.size());
    if (added.size() > 200 || !std::all_of(added.begin(), added.end(), plain))
        return false;
    QTextCursor cursor(block.document.get());
    cursor.movePosition(QTextCursor::End);
    // A link's format would carry the new words into the link.
    if (cursor.block().length() <= 1 || cursor.charFormat().isAnchor())
        return false;
    // The lines above the last one keep their words: only from there on is anything painted anew.
    const QTextLayout *layout = cursor.block().layout();
    block.changedFrom = layout && layout->lineCount() > 0
                            ? layout->position().y() + layout->lineAt(layout->lineCount() - 1).y()
                            : 0;
    cursor.insertText(added.toString());
    block.source = source;
    block.provisional = true;
    block.height = block.document->size().height();
    return true;
}

std::unique_ptr<QTextDocument> ChatMarkdown::parse(const QString &source)
{
    ++m_parses;
    m_parsedCharacters += source.size();
    std::unique_ptr<QTextDocument> document = std::make_unique<ServiceTextDocument>();
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    if (m_font != QFont())
        document->setDefaultFont(m_font);
    if (m_color.isValid())
        document->setDefaultStyleSheet(u"body { color: %1; }"_s.arg(m_color.name()));
    // Loaded as the markdown view loads service text: no raw HTML, no image read from anywhere.
    MarkdownView::loadMarkdown(*document, source.left(kMaxBlock));
    document->setTextWidth(m_width);
    return document;
}

void ChatMarkdown::relayout()
{
    for (const auto &block : std::as_const(m_blocks)) {
        if (block->document->textWidth() != m_width)
            block->document->setTextWidth(m_width);
        block->height = block->document->size().height();
    }
    relayoutFrom(0);
}

void ChatMarkdown::relayoutFrom(qsizetype first)
{
    first = std::clamp<qsizetype>(first, 0, m_blocks.size());
    qreal top = 0;
    int start = 0;
    if (first > 0) {
        const auto &before = m_blocks.at(first - 1);
        top = before->top + before->height;
        start = before->start + before->document->characterCount();
    }
    for (qsizetype i = first; i < m_blocks.size(); ++i) {
        const auto &block = m_blocks.at(i);
        if (i > 0 && !block->continuation)
            top += kBlockGap;
        block->top = top;
        block->start = start;
        top += block->height;
        start += block->document->characterCount();
    }
    m_height = top;
    m_length = std::max(0, start - 1);
}

void ChatMarkdown::setTextWidth(qreal width)
{
    width = std::max<qreal>(width, 40);
    if (width == m_width)
        return;
    m_width = width;
    relayout();
}

void ChatMarkdown::setFont(const QFont &font)
{
    m_font = font;
    for (const auto &block : std::as_const(m_blocks))
        block->document->setDefaultFont(font);
    relayout();
}

void ChatMarkdown::setColor(const QColor &color) { m_color = color; }

qreal ChatMarkdown::height() const { return m_height; }

void ChatMarkdown::paint(QPainter &painter, QPointF origin, const QRectF &clip) const
{
    QAbstractTextDocumentLayout::PaintContext context;
    if (m_color.isValid())
        context.palette.setColor(QPalette::Text, m_color);
    for (const auto &block : m_blocks) {
        const QRectF area(origin.x(), origin.y() + block->top, m_width, block->height);
        if (!area.intersects(clip))
            continue;
        painter.save();
        painter.translate(area.topLeft());
        context.clip = clip.translated(-area.topLeft());
        context.selections.clear();
        const int count = block->document->characterCount();
        const int from = std::clamp(m_selectionFrom - block->start, 0, count - 1);
        const int to = std::clamp(m_selectionTo - block->start, 0, count - 1);
        if (from < to) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(block->document.get());
            selection.cursor.setPosition(from);
            selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
            selection.format.setBackground(m_selectionBackground);
            selection.format.setForeground(m_selectionForeground);
            context.selections << selection;
        }
        block->document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

qreal ChatMarkdown::idealWidth() const
{
    qreal width = 0;
    for (const auto &block : m_blocks)
        width = std::max(width, block->document->idealWidth());
    return width;
}

int ChatMarkdown::length() const { return m_length; }

qsizetype ChatMarkdown::blockAt(int position) const
{
    qsizetype index = 0;
    while (index + 1 < m_blocks.size() && m_blocks.at(index + 1)->start <= position)
        ++index;
    return index;
}

int ChatMarkdown::positionAt(QPointF position) const
{
    if (m_blocks.isEmpty() || position.y() < 0)
        return 0;
    if (position.y() >= m_height)
        return m_length;
    qsizetype index = 0;
    while (index + 1 < m_blocks.size() && m_blocks.at(index + 1)->top <= position.y())
        ++index;
    const auto &block = m_blocks.at(index);
    // In the gap under a block: its last line.
    const qreal height = block->height;
    QPointF local = position - QPointF(0, block->top);
    local.setY(std::clamp<qreal>(local.y(), 0, std::max<qreal>(0, height - 1)));
    const int hit = block->document->documentLayout()->hitTest(local, Qt::FuzzyHit);
    return block->start + std::max(0, hit);
}

QString ChatMarkdown::textBetween(int from, int to) const
{
    if (from > to)
        std::swap(from, to);
    QStringList pieces;
    for (const auto &block : m_blocks) {
        const int count = block->document->characterCount();
        const int a = std::clamp(from - block->start, 0, count - 1);
        const int b = std::clamp(to - block->start, 0, count - 1);
        if (a >= b)
            continue;
        QTextCursor cursor(block->document.get());
        cursor.setPosition(a);
        cursor.setPosition(b, QTextCursor::KeepAnchor);
        const QString piece = cursor.selection().toPlainText();
        if (!piece.isEmpty())
            pieces << piece;
    }
    return pieces.join(u"\n\n"_s);
}

std::pair<int, int> ChatMarkdown::wordAt(int position) const
{
    if (m_blocks.isEmpty())
        return {position, position};
    const auto &block = m_blocks.at(blockAt(position));
    QTextCursor cursor(block->document.get());
    cursor.setPosition(std::clamp(position - block->start, 0, block->document->characterCount() - 1));
    cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection())
        return {position, position};
    return {block->start + cursor.selectionStart(), block->start + cursor.selectionEnd()};
}

void ChatMarkdown::setSelection(int from, int to, const QColor &background, const QColor &foreground)
{
    if (from > to)
        std::swap(from, to);
    m_selectionFrom = from;
    m_selectionTo = to;
    m_selectionBackground = background;
    m_selectionForeground = foreground;
}

QString ChatMarkdown::anchorAt(QPointF position) const
{
    for (const auto &block : m_blocks) {
        if (position.y() >= block->top && position.y() < block->top + block->height)
            return block->document->documentLayout()->anchorAt(position - QPointF(0, block->top));
    }
    return {};
}

int ChatMarkdown::takeParseCount() { return std::exchange(m_parses, 0); }

qsizetype ChatMarkdown::takeParsedCharacters() { return std::exchange(m_parsedCharacters, 0); }

} // namespace vesparo
