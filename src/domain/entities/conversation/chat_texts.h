#pragma once

namespace vesparo::chat {

// Shown under an answer whose connection ended before its last chunk.
inline constexpr auto kIncompleteAnswerNote = "*The answer is incomplete: the connection was lost.*";

} // namespace vesparo::chat
