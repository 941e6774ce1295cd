#pragma once

#include "domain/entities/conversation/mention_span.h"
#include "domain/entities/conversation/user_message.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class QKeyEvent;

namespace vesparo::chat_input {

// The "@" a mention query starts from: the nearest one before `cursor` that stands at the start of the
// text or right behind a blank or a line break. Absent at offset 0 or without one.
std::optional<qsizetype> mentionStart(const QString &text, qsizetype cursor);
// The text between that "@" and the cursor; absent without an "@" or when it holds a line break.
std::optional<QString> mentionQuery(const QString &text, qsizetype cursor);

struct FilteredOptions {
    QList<MentionOption> priority;
    QList<MentionOption> others;
    qsizetype size() const { return priority.size() + others.size(); }
};
// The options whose lower-cased label holds the lower-cased query; an option in both lists shows twice.
FilteredOptions filterOptions(const QList<MentionOption> &priority, const QList<MentionOption> &options,
                              const QString &query);

inline constexpr int kSuggestionRowHeight = 40;
inline constexpr int kSuggestionMargin = 16;
inline constexpr int kSuggestionListMaxHeight = 200;
// Where the suggestion card's top-left corner sits, relative to the text area's: up to five rows above it.
QPoint suggestionOffset(qsizetype optionCount);

// The text after a mention of `label` is picked with the cursor at `cursor`: what was typed after the
// "@" is replaced by the label and one blank.
struct Insertion {
    QString text;
    qsizetype start = 0;  // the "@"
    qsizetype end = 0;    // after the label
    qsizetype cursor = 0; // behind the blank
};
std::optional<Insertion> insertMention(const QString &text, qsizetype cursor, const QString &label);

// The first option with exactly this label: the priority ones first.
std::optional<MentionOption> optionFor(const QString &label, const QList<MentionOption> &priority,
                                       const QList<MentionOption> &options);
// The text sent: behind each mention with data, " <!-- " + the data as compact JSON + " -->"; trimmed.
QString processedText(const QString &text, const QList<MentionData> &mentions);
// The option of each placed mention, each label once, in placing order.
QList<MentionOption> mentionedOptions(const QList<MentionData> &mentions,
                                      const QList<MentionOption> &priority,
                                      const QList<MentionOption> &options);

// Whether the chats refuse `message` as too large whatever else goes with it: the size they measure is
// that of the question's JSON, which holds the text at no fewer bytes than its UTF-8. One pass, no copy.
bool tooLargeToAsk(const QString &message);

// A key-down of the main Return key, not repeated, without Shift.
bool isSendKey(const QKeyEvent &event);

} // namespace vesparo::chat_input
