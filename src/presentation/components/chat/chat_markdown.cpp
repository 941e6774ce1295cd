#include "presentation/components/chat/chat_markdown.h"

#include "presentation/components/markdown_view/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr qreal kBlockGap = 8;
// Outside text: parsing is bounded by a size limit per block (a reply without blank lines).
constexpr qsizetype kMaxBlock = 200000;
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

void ChatMarkdown::setText(const QString &markdown)
{
    if (markdown == m_text)
        return;
    m_text = markdown;
    const auto sources = splitBlocks(markdown);
    QList<std::shared_ptr<Block>> next;
    next.reserve(sources.size());
    qsizetype firstNew = -1;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (i < m_blocks.size() && m_blocks.at(i)->source == sources.at(i)) {
            next << m_blocks.at(i);
            continue;
        }
        if (firstNew < 0)
            firstNew = i;
        auto block = std::make_shared<Block>();
        block->source = sources.at(i);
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
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    if (m_font != QFont())
        document->setDefaultFont(m_font);
    if (m_color.isValid())
        document->setDefaultStyleSheet(u"body { color: %1; }"_s.arg(m_color.name()));
    MarkdownView::loadMarkdown(*document, source.left(kMaxBlock));
    document->setTextWidth(m_width);
    return document;
}

void ChatMarkdown::relayout()
{
    qreal top = 0;
    for (const auto &block : std::as_const(m_blocks)) {
        if (block->document->textWidth() != m_width)
            block->document->setTextWidth(m_width);
        block->top = top;
        top += block->document->size().height() + kBlockGap;
    }
    m_height = m_blocks.isEmpty() ? 0 : top - kBlockGap;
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
        block->document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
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

} // namespace vesparo
