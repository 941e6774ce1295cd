#include "presentation/components/chat/chat_markdown.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Qt 6.4's GitHub dialect reads "_x_" as underline (0x4000); the service means emphasis.
constexpr auto kDialect = QTextDocument::MarkdownFeatures(
    (int(QTextDocument::MarkdownDialectGitHub) & ~0x4000) | int(QTextDocument::MarkdownNoHTML));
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
        document->setDefaultStyleSheet(u"body { color: %1; } a { color: #183F73; }"_s.arg(m_color.name()));
    else
        document->setDefaultStyleSheet(u"a { color: #183F73; }"_s);
    document->setMarkdown(source.left(kMaxBlock), kDialect);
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

std::optional<Citation> parseCitation(const QString &href, const QString &viewerBaseUrl)
{
    if (viewerBaseUrl.isEmpty() || !href.startsWith(viewerBaseUrl) || href.size() == viewerBaseUrl.size())
        return std::nullopt;
    const QString rest = href.mid(viewerBaseUrl.size());
    const qsizetype hash = rest.indexOf(u'#');
    const QString path = hash < 0 ? rest : rest.left(hash);
    const QString fragment = hash < 0 ? QString() : rest.mid(hash + 1);
    const auto param = [&](QStringView name) -> std::optional<QString> {
        for (const auto piece : QStringView(fragment).split(u'&')) {
            const auto parts = piece.split(u'=');
            if (parts.size() == 2 && parts.at(0) == name)
                return parts.at(1).toString();
        }
        return std::nullopt;
    };
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    Citation out;
    if (const auto id = param(u"file_id"))
        out.fileId = QUrl::fromPercentEncoding(id->toUtf8());
    else if (segments.size() >= 2)
        out.fileId = QUrl::fromPercentEncoding(segments.at(0).toUtf8());
    if (const auto page = param(u"page"))
        out.page = *page;
    else if (segments.size() >= 2)
        out.page = segments.at(1);
    if (out.fileId.isEmpty() || out.page.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace vesparo
