#pragma once

#include "domain/entities/conversation/chat_texts.h"

#include <QString>

namespace vesparo::chat {

// Shown in place of an answer when the connection ended before any of it came.
inline constexpr auto kUnansweredNote = "*No answer came: the connection was lost. Please ask again.*";

// What an answer whose connection broke off shows: the part that came with the note under it, or the
// note alone when nothing came.
inline QString interruptedAnswerText(const QString &partial)
{
    if (partial.isEmpty())
        return QString::fromLatin1(kUnansweredNote);
    return partial + QStringLiteral("\n\n") + QString::fromLatin1(kIncompleteAnswerNote);
}

} // namespace vesparo::chat
