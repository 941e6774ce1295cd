#pragma once

#include "presentation/components/chat/chat_message_items.h"

namespace vesparo {

// An answer: its text as markdown, revealed like a typewriter while it streams, and once final a row of
// actions ("Copy Answer", and "Add To New Section" where the chat offers it). Citations are links that
// the list hands to its owner.
class AnswerMessageItem final : public TextMessageItem {
public:
    struct Options {
        bool showActions = false;
        bool offerAddToNewSection = false;
        // With `offerAddToNewSection`: shown disabled (grey) when the user may not write reports.
        bool addToNewSectionEnabled = true;
    };
    AnswerMessageItem();

    // Runs the reveal again when the text or the streaming flag changed.
    void setMessage(const QString &message, bool isStreaming);
    void setOptions(Options options);
    const TypewriterReveal &reveal() const { return m_reveal; }
    QString shownText() const { return m_reveal.shownText(); }
    int heightForWidth(int width) override;
    void paint(QPainter &painter, const QRect &rect, const QRect &clip) override;
    HitResult hitAt(const QRect &rect, QPoint position) override;
    bool step(int elapsedMs) override;
    bool isAnimating() const override { return m_reveal.isRunning() || m_syncPending; }
    AnswerMessageItem *asAnswer() override { return this; }
    // Brings the painted markdown up to the revealed text (done lazily, at most once per frame).
    void sync();
    bool isSyncPending() const { return m_syncPending; }
    // The painted text is behind the revealed one (the reveal's last step).
    bool isRevealStale() const { return m_syncedCount != m_reveal.shownCount(); }
    // Where, from the item's top, the last sync changed what is painted.
    int changedTop() const { return int(m_markdown.changedTop()); }

    static constexpr int kActionSize = 28;
    static constexpr int kActionGap = 8;

protected:
    QPointF textOrigin(const QRect &rect) const override { return rect.topLeft(); }

private:
    QRect copyRect(const QRect &rect) const;
    QRect addRect(const QRect &rect) const;
    int actionsHeight() const;

    TypewriterReveal m_reveal;
    Options m_options;
    bool m_streaming = false;
    int m_width = -1;
    int m_pendingMs = 0;
    bool m_syncPending = false;
    qsizetype m_syncedCount = -1;
};

} // namespace vesparo
