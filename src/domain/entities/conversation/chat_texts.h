#pragma once

#include <QtGlobal>

namespace vesparo::chat {

// A question whose measured form is larger than this many UTF-8 bytes is refused before anything is
// created or sent.
inline constexpr qsizetype kMaxQuestionBytes = 128000;
inline constexpr auto kMessageTooLarge = "Message too large. Please shorten your message.";

// Shown under an answer whose connection ended before its last chunk.
inline constexpr auto kIncompleteAnswerNote = "*The answer is incomplete: the connection was lost.*";

} // namespace vesparo::chat
