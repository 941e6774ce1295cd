#include "presentation/components/chat/chat_markdown.h"

#include "presentation/components/markdown_view/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr qreal kBlockGap = 8;
// Outside text: parsing is bounded by a size limit per block (a reply without blank lines).
constexpr qsizetype kMaxBlock = 200000;

// The service may name any file as an image (a device that never ends, a path on this machine): answers
// load no resource at all, as the markdown view and the section editor do.
class ServiceTextDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Qt's image handler reads an image's file by its name when no resource gave it one, whatever the
// document says; so an answer keeps no image at all: each becomes its alternative text.
void dropImages(QTextDocument &document)
{
    struct Image {
        int position;
        int length;
        QString alt;
    };
    QList<Image> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                images.append({fragment.position(), fragment.length(),
                               fragment.charFormat().stringProperty(QTextFormat::ImageAltText)});
        }
    }
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        QTextCursor cursor(&document);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(it->alt, QTextCharFormat());
    }
}
} // namespace

ChatMarkdown::ChatMarkdown() = default;
ChatMarkdown::~ChatMarkdown() = default;

QList<QString> ChatMarkdown::splitBlocks(const QString &markdown)
{
    QList<QString> blocks;
    QString current;
    bool fenced = false;
    const auto lines = QStringView(markdown).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto line = lines.at(i);
        if (line.trimmed().startsWith(u"```"))
            fenced = !fenced;
        if (!fenced && line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                blocks << current;
            current.clear();
            continue;
        }
        if (!current.isEmpty())
            current += u'\n';
        current += line;
    }
    if (!current.isEmpty())
        blocks << current;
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
    m_text = markdown;
    m_growing = growing;
    QList<std::pair<QString, bool>> sources;
    for (const auto &source : splitBlocks(markdown))
        sources.append({source, false});
    // A growing text changes at its end: the finished lines of the last block keep their parse and only
    // the line being written is parsed again, on its own. Inside an open code fence the line belongs to
    // the code, and a table row shows once its line is complete.
    if (growing && !sources.isEmpty() && !markdown.endsWith(u'\n')) {
        const QString last = sources.last().first;
        const qsizetype cut = last.lastIndexOf(u'\n');
        const bool fenced = QStringView(last).count(u"```") % 2 != 0;
        if (cut >= 0 && !fenced) {
            const QString tail = last.mid(cut + 1).trimmed();
            sources.last().first = last.left(cut);
            if (!tail.isEmpty() && !tail.startsWith(u'|'))
                sources.append({tail, true});
        }
    }
    QList<std::shared_ptr<Block>> next;
    next.reserve(sources.size());
    qsizetype firstNew = -1;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const auto &[source, continuation] = sources.at(i);
        if (i < m_blocks.size() && m_blocks.at(i)->continuation == continuation &&
            m_blocks.at(i)->source == source) {
            next << m_blocks.at(i);
            continue;
        }
        if (firstNew < 0)
            firstNew = i;
        auto block = std::make_shared<Block>();
        block->source = source;
        block->continuation = continuation;
        block->document = parse(block->source);
        next << block;
    }
    m_blocks = std::move(next);
    relayout();
    if (firstNew < 0)
        firstNew = std::max<qsizetype>(0, m_blocks.size() - 1);
    m_changedTop = firstNew < m_blocks.size() ? m_blocks.at(firstNew)->top : m_height;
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
    MarkdownView::loadMarkdown(*document, source.left(kMaxBlock));
    dropImages(*document);
    document->setTextWidth(m_width);
    return document;
}

void ChatMarkdown::relayout()
{
    qreal top = 0;
    int start = 0;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        const auto &block = m_blocks.at(i);
        if (block->document->textWidth() != m_width)
            block->document->setTextWidth(m_width);
        if (i > 0 && !block->continuation)
            top += kBlockGap;
        block->top = top;
        block->start = start;
        top += block->document->size().height();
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
        const qreal height = block->document->size().height();
        const QRectF area(origin.x(), origin.y() + block->top, m_width, height);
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
    const qreal height = block->document->size().height();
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
        const qreal height = block->document->size().height();
        if (position.y() >= block->top && position.y() < block->top + height)
            return block->document->documentLayout()->anchorAt(position - QPointF(0, block->top));
    }
    return {};
}

int ChatMarkdown::takeParseCount() { return std::exchange(m_parses, 0); }

qsizetype ChatMarkdown::takeParsedCharacters() { return std::exchange(m_parsedCharacters, 0); }

} // namespace vesparo
