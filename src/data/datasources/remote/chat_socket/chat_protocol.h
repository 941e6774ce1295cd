#pragma once

#include "data/models/response/tallix_ai_response/tallix_ai_response.h"
#include "domain/entities/conversation/chat_texts.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <chrono>
#include <optional>

namespace vesparo {

// The socket's own lines (connected, ended, failed). Answers never appear here.
Q_DECLARE_LOGGING_CATEGORY(lcChatSocket)
// Incoming raw frames carry medical text: their category is off unless switched on.
Q_DECLARE_LOGGING_CATEGORY(lcChatFrames)

namespace chat {

// A connection that ended while a question was being answered.
inline constexpr auto kConnectionLost =
    "The connection to the chat service was lost before the answer was complete. Please ask again.";
inline constexpr auto kNotConnected = "WebSocket is not connected.";
// How long after a question was asked its answer is still waited for (the stored history polled). An
// answer streams within a minute or two; one that has not come by then never will, and the question is
// marked unanswered so that it can be asked again.
inline constexpr std::chrono::minutes kAnswerWait{10};
// Conversation names are cut at this many UTF-16 units.
inline constexpr qsizetype kNameLength = 50;

// What the listener does with a decoded frame.
enum class FrameRoute {
    Ignore,   // unknown status, missing payload or conversation, or an unknown chunk type
    Failed,   // the conversation's question failed
    Answer,   // an answer chunk
    Research, // a progress chunk
};

// The frame's text as a `TallixAiResponse`; absent (and logged) when it is not a JSON object of the
// expected types. Never throws: a bad frame must not end the listener.
std::optional<TallixAiResponse> decodeFrame(const QString &text);
FrameRoute routeOf(const TallixAiResponse &frame);

// The compact JSON the research chat measures against `kMaxQuestionBytes`.
QByteArray researchSizeCheck(const QString &conversationId, const QList<QString> &fileIds,
                             const QString &message, const QString &questionId);
bool isTooLarge(const QByteArray &measured);

// `text` cut to `kNameLength` UTF-16 units, never inside a surrogate pair; "..." marks a cut when asked.
QString conversationName(const QString &text, bool markCut);

// A question as the user typed it: the mention data comments removed, runs of white space folded to one
// blank, both ends trimmed. A comment that is never closed stays.
QString cleanQuestionText(const QString &text);

// A fresh random UUID v4 in its 36-character lower-case form.
QString newQuestionId();

} // namespace chat
} // namespace vesparo
