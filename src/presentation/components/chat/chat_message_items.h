#pragma once

#include "presentation/components/chat/chat_markdown.h"
#include "presentation/components/chat/typewriter_reveal.h"

#include <QRect>
#include <QString>

#include <functional>
#include <utility>

class QPainter;

namespace vesparo {

class AnswerMessageItem;

// One painted row of a chat's message list. Items only display and report what was hit; the list view
// owns them, lays them out at its width and paints the ones in view.
class ChatMessageItem {
public:
    enum class Hit { None, Link, Copy, AddToNewSection };
    struct HitResult {
        Hit kind = Hit::None;
        QString href;
        QString tooltip;
    };

    virtual ~ChatMessageItem() = default;
    // The height at `width`; items cache their layout per width.
    virtual int heightForWidth(int width) = 0;
    virtual void paint(QPainter &painter, const QRect &rect, const QRect &clip) = 0;
    virtual HitResult hitAt(const QRect &rect, QPoint position)
    {
        Q_UNUSED(rect);
        Q_UNUSED(position);
        return {};
    }
    // Items that animate on their own (the reveal, the waiting dots) step here; true when they changed.
    virtual bool step(int elapsedMs)
    {
        Q_UNUSED(elapsedMs);
        return false;
    }
    virtual bool isAnimating() const { return false; }
    // The answer this item is, without a cast on every frame.
    virtual AnswerMessageItem *asAnswer() { return nullptr; }
    // A link under the pointer: citations carry their tooltip (name, page and snippet).
    static HitResult linkHit(const QString &href);

    // Selectable text, positions as `ChatMarkdown` counts them; items without text select nothing.
    virtual int selectionLength() const { return 0; }
    // The position nearest to `position` when the item is painted in `rect`.
    virtual int positionAt(const QRect &rect, QPoint position) const
    {
        Q_UNUSED(rect);
        Q_UNUSED(position);
        return 0;
    }
    virtual QString selectedText(int from, int to) const
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
        return {};
    }
    virtual std::pair<int, int> wordAt(int position) const { return {position, position}; }
    // Painted from the next `paint` on; an empty range clears it.
    virtual void setSelection(int from, int to, const QColor &background, const QColor &foreground)
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
        Q_UNUSED(background);
        Q_UNUSED(foreground);
    }
};

// Items whose whole content is one `ChatMarkdown`, painted with its top-left corner at `textOrigin`.
class TextMessageItem : public ChatMessageItem {
public:
    int selectionLength() const override { return m_markdown.length(); }
    int positionAt(const QRect &rect, QPoint position) const override
    {
        return m_markdown.positionAt(QPointF(position) - textOrigin(rect));
    }
    QString selectedText(int from, int to) const override { return m_markdown.textBetween(from, to); }
    std::pair<int, int> wordAt(int position) const override { return m_markdown.wordAt(position); }
    void setSelection(int from, int to, const QColor &background, const QColor &foreground) override
    {
        m_markdown.setSelection(from, to, background, foreground);
    }
    const ChatMarkdown &markdown() const { return m_markdown; }

protected:
    virtual QPointF textOrigin(const QRect &rect) const = 0;
    ChatMarkdown m_markdown;
};

// The question as plain text in a rounded light-grey bubble on the right.
class QuestionMessageItem final : public TextMessageItem {
public:
    explicit QuestionMessageItem(QString message);
    const QString &message() const { return m_message; }
    int heightForWidth(int width) override;
    void paint(QPainter &painter, const QRect &rect, const QRect &clip) override;

protected:
    QPointF textOrigin(const QRect &rect) const override;

private:
    QRect bubbleRect(const QRect &rect) const;
    QString m_message;
    int m_width = -1;
    QSize m_textSize;
};

// The AI's progress text beside the application's mark, under a sweeping light band.
class ResearchMessageItem final : public TextMessageItem {
public:
    ResearchMessageItem();
    void setMessage(const QString &message);
    int heightForWidth(int width) override;
    void paint(QPainter &painter, const QRect &rect, const QRect &clip) override;
    HitResult hitAt(const QRect &rect, QPoint position) override;
    bool step(int elapsedMs) override;
    bool isAnimating() const override { return true; }

protected:
    QPointF textOrigin(const QRect &rect) const override;

private:
    int m_phaseMs = 0;
};

// The waiting indicator: a line of fading dots with a period of one second.
class ReplyingMessageItem final : public ChatMessageItem {
public:
    int heightForWidth(int width) override;
    void paint(QPainter &painter, const QRect &rect, const QRect &clip) override;
    bool step(int elapsedMs) override;
    bool isAnimating() const override { return true; }
    static constexpr int kPeriodMs = 1000;

private:
    int m_phaseMs = 0;
};

} // namespace vesparo
