#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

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
    // `growing`: the text is being streamed and will grow at its end (its last line is unfinished).
    void setText(const QString &markdown, bool growing);
    // Plain text (a question): one block, read as it stands.
    void setPlainText(const QString &text);
    const QString &text() const { return m_text; }
    void setTextWidth(qreal width);
    void setFont(const QFont &font);
    void setColor(const QColor &color);
    qreal height() const;
    // The top of the first block the last `setText` parsed anew; the blocks above it did not change.
    qreal changedTop() const { return m_changedTop; }
    // The width the text needs, up to the text width (for bubbles that hug their text).
    qreal idealWidth() const;
    // Paints with the top-left corner at `origin`; only blocks meeting `clip` are drawn.
    void paint(QPainter &painter, QPointF origin, const QRectF &clip) const;

    // Selection. Positions run over the painted text block after block; a block takes its characters
    // plus one for its end, so the last position is `length()`.
    int length() const;
    // The position nearest to `position` (relative to the top-left corner).
    int positionAt(QPointF position) const;
    // The plain text between two positions; blocks are joined by a blank line.
    QString textBetween(int from, int to) const;
    // The word around `position` as [start, end).
    std::pair<int, int> wordAt(int position) const;
    // Painted with the given colours from the next `paint` on; an empty range selects nothing.
    void setSelection(int from, int to, const QColor &background, const QColor &foreground);
    // The link under `position` (relative to the top-left corner), or an empty text.
    QString anchorAt(QPointF position) const;
    // The blocks parsed since the counter was last read; for tests and the benchmark.
    int takeParseCount();
    // The characters parsed since the counter was last read.
    qsizetype takeParsedCharacters();

private:
    struct Block {
        QString source;
        std::unique_ptr<QTextDocument> document;
        qreal top = 0;
        qreal height = 0;
        int start = 0;
        // Where the block's first line starts in the text.
        qsizetype offset = 0;
        // The unfinished last line of a growing text, drawn right under the block it continues.
        bool continuation = false;
        // Words were typed on without a parse: the block is parsed again unless it keeps growing.
        bool provisional = false;
        // After words were added: where, from the block's top, its last line stood before them.
        qreal changedFrom = 0;
    };
    // Adds plain words typed at the end of `block`'s last line; false when `source` needs a parse.
    static bool appendPlain(Block &block, const QString &source);
    // The block holding `position`.
    qsizetype blockAt(int position) const;
    std::unique_ptr<QTextDocument> parse(const QString &source);
    // Lays every block out at the width again.
    void relayout();
    // Places the blocks from `first` on under the ones above it.
    void relayoutFrom(qsizetype first);
    static QList<std::pair<qsizetype, QString>> splitFrom(const QString &markdown, qsizetype from);

    QString m_text;
    QList<std::shared_ptr<Block>> m_blocks;
    qreal m_width = 400;
    qreal m_height = 0;
    QFont m_font;
    QColor m_color;
    int m_parses = 0;
    qsizetype m_parsedCharacters = 0;
    qreal m_changedTop = 0;
    int m_length = 0;
    bool m_plain = false;
    bool m_growing = false;
    int m_selectionFrom = 0;
    int m_selectionTo = 0;
    QColor m_selectionBackground;
    QColor m_selectionForeground;
};

} // namespace vesparo
