/*
 * Counts how many units of a growing text are shown: `setTarget` clamps the count to a new text,
 * `tick` raises it by one, and `shownText` cuts the text there.
 */
#include "presentation/components/chat/typewriter_reveal.h"

namespace vesparo {

void TypewriterReveal::setTarget(const QString &text, bool isStreaming)
{
    m_text = text;
    if (!isStreaming || text.isEmpty()) {
        m_shown = text.size();
        return;
    }
    m_shown = std::min(m_shown, text.size());
    // With 200 units received and 100 shown, the count jumps to 150.
    if (m_shown + kMaxLag < text.size())
        m_shown = text.size() - kMaxLag;
}

bool TypewriterReveal::tick()
{
    if (m_shown >= m_text.size())
        return false;
    ++m_shown;
    return true;
}

QString TypewriterReveal::shownText() const
{
    qsizetype count = m_shown;
    // Only the returned text is shortened, not the count, so the next tick brings in the whole
    // pair.
    if (count > 0 && count < m_text.size() && m_text.at(count - 1).isHighSurrogate())
        --count;
    return m_text.left(count);
}

} // namespace vesparo
