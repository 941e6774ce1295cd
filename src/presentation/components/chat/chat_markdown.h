#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QTextDocument;

namespace vesparo {

// Markdown from the AI service, laid out for painting with the markdown view's loading rules (no raw HTML,
// no images fetched, links in blue); nothing opens by itself. The
// text is cut into blocks at blank lines outside code fences and each block is its own document, so a
// growing answer re-parses only the blocks that changed (as a rule the last one) instead of the whole
// text on every step of its reveal.
class ChatMarkdown {
public:
    ChatMarkdown();
    ~ChatMarkdown();
    ChatMarkdown(const ChatMarkdown &) = delete;
    ChatMarkdown &operator=(const ChatMarkdown &) = delete;

    // Blank lines outside ``` fences end a block; each block keeps its own source text.
    static QList<QString> splitBlocks(const QString &markdown);

    void setText(const QString &markdown);
    const QString &text() const { return m_text; }
    void setTextWidth(qreal width);
    void setFont(const QFont &font);
    void setColor(const QColor &color);
    qreal height() const;
    // The top of the first block the last `setText` parsed anew; the blocks above it did not change.
    qreal changedTop() const { return m_changedTop; }
    // Paints with the top-left corner at `origin`; only blocks meeting `clip` are drawn.
    void paint(QPainter &painter, QPointF origin, const QRectF &clip) const;
    // The link under `position` (relative to the top-left corner), or an empty text.
    QString anchorAt(QPointF position) const;
    // The blocks parsed since the counter was last read; for tests and the benchmark.
    int takeParseCount();

private:
    struct Block {
        QString source;
        std::unique_ptr<QTextDocument> document;
        qreal top = 0;
    };
    std::unique_ptr<QTextDocument> parse(const QString &source);
    void relayout();

    QString m_text;
    QList<std::shared_ptr<Block>> m_blocks;
    qreal m_width = 400;
    qreal m_height = 0;
    QFont m_font;
    QColor m_color;
    int m_parses = 0;
    qreal m_changedTop = 0;
};

} // namespace vesparo
