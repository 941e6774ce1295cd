/*
 * Holds the text rules of a chat input as free functions that keep no state: each result depends
 * on the arguments alone. While a mention is typed, `mentionQuery` finds the "@" through
 * `mentionStart` and its result can serve as the query of `filterOptions`; `insertMention` looks
 * up the same "@" again to replace what was typed. For sending, `processedText` writes the
 * mentions' data into the text and `tooLargeToAsk` measures a message. Offsets count UTF-16 units,
 * as QString does.
 */
#include "presentation/components/chat/chat_input_rules.h"

#include "domain/entities/conversation/chat_texts.h"

#include <QJsonDocument>
#include <QKeyEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::chat_input {

std::optional<qsizetype> mentionStart(const QString &text, qsizetype cursor)
{
    cursor = std::min(cursor, text.size());
    // An "@" inside a word is passed over and the search goes on to the left: in "@x a@b" with the
    // cursor at 6, the one at 4 follows "a", so the result is 0.
    for (qsizetype i = cursor - 1; i >= 0; --i) {
        if (text.at(i) != u'@')
            continue;
        if (i == 0 || text.at(i - 1) == u' ' || text.at(i - 1) == u'\n')
            return i;
    }
    return std::nullopt;
}

std::optional<QString> mentionQuery(const QString &text, qsizetype cursor)
{
    if (cursor <= 0)
        return std::nullopt;
    const auto at = mentionStart(text, cursor);
    if (!at)
        return std::nullopt;
    // Right behind the "@" this is an empty text, not an absent one, and `filterOptions` then
    // keeps every option. Blanks are allowed, so labels of several words can be typed.
    const QString query = text.mid(*at + 1, std::min(cursor, text.size()) - *at - 1);
    if (query.contains(u'\n'))
        return std::nullopt;
    return query;
}

FilteredOptions filterOptions(const QList<MentionOption> &priority, const QList<MentionOption> &options,
                              const QString &query)
{
    const QString needle = query.toLower();
    FilteredOptions out;
    for (const auto &option : priority) {
        if (option.label.toLower().contains(needle))
            out.priority << option;
    }
    for (const auto &option : options) {
        if (option.label.toLower().contains(needle))
            out.others << option;
    }
    return out;
}

QPoint suggestionOffset(qsizetype optionCount)
{
    const int rows = int(std::min<qsizetype>(optionCount, 5));
    // Negative y moves the card up: 3 options give -(3 * 40 + 16) = -136, and 5 or more give -216.
    return {-10, -(rows * kSuggestionRowHeight + kSuggestionMargin)};
}

std::optional<Insertion> insertMention(const QString &text, qsizetype cursor, const QString &label)
{
    const auto at = mentionStart(text, cursor);
    if (!at)
        return std::nullopt;
    cursor = std::min(cursor, text.size());
    Insertion out;
    const QString mention = u"@"_s + label;
    // "Hi @jo" with the cursor at 6 and the label "John" becomes "Hi @John ", with start 3, end 8
    // and cursor 9.
    out.text = text.left(*at) + mention + u' ' + text.mid(cursor);
    out.start = *at;
    out.end = *at + mention.size();
    out.cursor = out.end + 1;
    return out;
}

std::optional<MentionOption> optionFor(const QString &label, const QList<MentionOption> &priority,
                                       const QList<MentionOption> &options)
{
    for (const auto *list : {&priority, &options}) {
        for (const auto &option : *list) {
            if (option.label == label)
                return option;
        }
    }
    return std::nullopt;
}

QString processedText(const QString &text, const QList<MentionData> &mentions)
{
    auto ordered = mentions;
    // Going from the last mention to the first, each insertion moves only text behind it, so the
    // `end` offsets of the mentions still to come stay right.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const MentionData &a, const MentionData &b) { return a.start > b.start; });
    QString out = text;
    for (const auto &mention : std::as_const(ordered)) {
        if (mention.data.isEmpty() || mention.end < 0 || mention.end > out.size())
            continue;
        const QString json = QString::fromUtf8(QJsonDocument(mention.data).toJson(QJsonDocument::Compact));
        out.insert(mention.end, u" <!-- "_s + json + u" -->"_s);
    }
    // Trimmed only now, because the offsets count from the start of the untrimmed text.
    return out.trimmed();
}

QList<MentionOption> mentionedOptions(const QList<MentionData> &mentions,
                                      const QList<MentionOption> &priority,
                                      const QList<MentionOption> &options)
{
    QList<MentionOption> out;
    for (const auto &mention : mentions) {
        // Drops the leading "@" to get the label; a mention whose label is in neither list is left
        // out.
        const auto option = optionFor(mention.text.mid(1), priority, options);
        if (!option)
            continue;
        if (std::any_of(out.cbegin(), out.cend(),
                        [&](const MentionOption &o) { return o.label == option->label; }))
            continue;
        out << *option;
    }
    return out;
}

bool tooLargeToAsk(const QString &message)
{
    // A cheap bound first: no UTF-16 unit takes more than three bytes, a pair of them four.
    if (message.size() * 3 <= chat::kMaxQuestionBytes)
        return false;
    qsizetype bytes = 0;
    // Counting stops as soon as the limit is passed, so a huge text is not read to its end.
    for (qsizetype i = 0; i < message.size() && bytes <= chat::kMaxQuestionBytes; ++i) {
        const char16_t c = message.at(i).unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < message.size() &&
                   message.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            // The pair's second half is already in the four bytes; without this step it would
            // count again as a lone half.
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A lone half may be written as one replacement byte: counted as the least it can be.
            bytes += 1;
        } else {
            bytes += 3;
        }
    }
    return bytes > chat::kMaxQuestionBytes;
}

bool isSendKey(const QKeyEvent &event)
{
    // Qt reports the keypad's Enter as `Key_Enter`, and the modifier test also rules out a Return
    // marked as keypad. Ctrl or Alt do not prevent sending.
    return event.type() == QEvent::KeyPress && event.key() == Qt::Key_Return && !event.isAutoRepeat() &&
           !event.modifiers().testFlag(Qt::KeypadModifier) && !event.modifiers().testFlag(Qt::ShiftModifier);
}

} // namespace vesparo::chat_input
