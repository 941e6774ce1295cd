#pragma once

#include <QString>

namespace vesparo {

// How much of a streamed answer shows: one more UTF-16 unit per tick (every 10 ms on screen), never more
// than `kMaxLag` behind the received text. A plain state: the item drives `tick` from its timer, tests
// call it directly.
class TypewriterReveal {
public:
    static constexpr qsizetype kMaxLag = 50;
    static constexpr int kTickMs = 10;

    // A new text or streaming flag: a finished answer, or an empty text, shows whole at once; otherwise
    // the reveal goes on from where it stands, jumping ahead to stay within `kMaxLag`.
    void setTarget(const QString &text, bool isStreaming);
    // One step; false once everything shows (the timer may stop).
    bool tick();

    bool isRunning() const { return m_shown < m_text.size(); }
    qsizetype shownCount() const { return m_shown; }
    // The text shown now; never ends inside a surrogate pair.
    QString shownText() const;
    const QString &target() const { return m_text; }

private:
    QString m_text;
    qsizetype m_shown = 0;
};

} // namespace vesparo
