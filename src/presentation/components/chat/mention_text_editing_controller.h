#pragma once

#include "domain/entities/conversation/mention_span.h"

#include <QList>
#include <QString>

#include <functional>

namespace vesparo {

// The chat input's text with its mentions: a plain model over UTF-16 offsets that the input field keeps
// in step with its editor and paints from. Spans never move with an edit; `updateMentions` drops those
// whose text no longer stands at their offsets, so typing inside or in front of a mention turns it into
// plain text.
class MentionTextEditingController {
public:
    // One run of the painted text: plain, or a mention drawn in blue at weight 500.
    struct Segment {
        qsizetype start = 0;
        qsizetype length = 0;
        bool mention = false;
        bool operator==(const Segment &) const = default;
    };

    const QString &text() const { return m_text; }
    // Replaces the text; the spans stay where they were until `updateMentions`.
    void setText(const QString &text);
    const QList<MentionSpan> &mentions() const { return m_mentions; }

    // Drops every span overlapping [start, end) (spans that only touch it stay), then adds the new one.
    void addMentionWithColor(qsizetype start, qsizetype end, const QString &text);
    // Drops every span that lies outside the text or whose text no longer stands at its offsets.
    void updateMentions();
    // No spans, no text.
    void clear();

    // The runs to paint, in text order; spans outside the text are skipped.
    QList<Segment> buildTextSpan() const;

    // Told after every change of the text or the spans.
    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void notify() const;

    QString m_text;
    QList<MentionSpan> m_mentions;
    std::function<void()> m_listener;
};

} // namespace vesparo
