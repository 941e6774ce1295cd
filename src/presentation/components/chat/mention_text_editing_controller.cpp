/*
 * Holds a text and a list of spans over it, and turns the two into runs for painting. After
 * `setText` the spans may be stale until `updateMentions` removes those that no longer match;
 * `buildTextSpan` changes nothing and tolerates stale spans in between. Setting an equal text
 * stays silent, while the other changes notify the listener on every call.
 */
#include "presentation/components/chat/mention_text_editing_controller.h"

#include <algorithm>

namespace vesparo {

void MentionTextEditingController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    notify();
}

void MentionTextEditingController::addMentionWithColor(qsizetype start, qsizetype end, const QString &text)
{
    // For a new range [5, 10), a span [2, 6) goes because its end lies inside and [3, 12) goes
    // because it encloses the range, while [0, 5) and [10, 12) only touch it and stay.
    m_mentions.removeIf([&](const MentionSpan &span) {
        const bool startInside = span.start >= start && span.start < end;
        const bool endInside = span.end > start && span.end <= end;
        const bool encloses = span.start <= start && span.end >= end;
        return startInside || endInside || encloses;
    });
    m_mentions.append(MentionSpan{start, end, text});
    notify();
}

void MentionTextEditingController::updateMentions()
{
    m_mentions.removeIf([this](const MentionSpan &span) {
        // The bounds are tested first because `sliced` needs a range within the text. With "hi
        // @Bo", the span 3 to 6 holds "@Bo"; one letter typed in front makes those offsets read "
        // @B", and the span is dropped.
        return span.start < 0 || span.end > m_text.size() || span.end < span.start ||
               QStringView(m_text).sliced(span.start, span.end - span.start) != span.text;
    });
    notify();
}

void MentionTextEditingController::clear()
{
    m_mentions.clear();
    m_text.clear();
    notify();
}

QList<MentionTextEditingController::Segment> MentionTextEditingController::buildTextSpan() const
{
    // An empty text still gives one plain run of length 0, so the result is never an empty list.
    if (m_mentions.isEmpty() || m_text.isEmpty())
        return {{0, m_text.size(), false}};
    auto sorted = m_mentions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MentionSpan &a, const MentionSpan &b) { return a.start < b.start; });
    QList<Segment> out;
    qsizetype at = 0;
    for (const auto &span : std::as_const(sorted)) {
        // `at` is the end of the last mention taken, so of two overlapping spans the one starting
        // first wins. In a text of 10 units, a span 3 to 6 gives runs of 3 plain, 3 mention and 4
        // plain.
        const bool inside = span.start >= at && span.start < m_text.size() && span.end <= m_text.size();
        if (!inside)
            continue;
        if (span.start > at)
            out.append({at, span.start - at, false});
        out.append({span.start, span.end - span.start, true});
        at = span.end;
    }
    if (at < m_text.size())
        out.append({at, m_text.size() - at, false});
    return out;
}

void MentionTextEditingController::notify() const
{
    if (m_listener)
        m_listener();
}

} // namespace vesparo
