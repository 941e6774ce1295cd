/*
 * Builds chat messages from a reply payload and gives them their JSON, text, equality and hash.
 * ChatMessage handles the fields shared by the message kinds; answers and research messages call
 * its methods and add their own fields to the result. Both are filled by one template, so their
 * defaults can't drift apart. Values missing from the payload become empty strings, 0 or false,
 * and missing references become an empty list.
 */
#include "domain/entities/conversation/chat_message.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
JsonList listOf(const QList<QString> &texts)
{
    JsonList list;
    for (const auto &text : texts)
        list.emplace_back(text);
    return list;
}

JsonList referencesOf(const QList<ChatMessageReference> &references)
{
    JsonList list;
    for (const auto &reference : references)
        list.emplace_back(reference.toMap());
    return list;
}

// An empty list gives "[]", since joining no parts gives an empty string.
QString referencesText(const QList<ChatMessageReference> &references)
{
    QStringList parts;
    for (const auto &reference : references)
        parts << reference.toString();
    return u"["_s + parts.join(u", "_s) + u"]"_s;
}

// A payload without references and one with an empty list give the same result.
QList<ChatMessageReference> referencesFrom(const TallixResponsePayload &payload)
{
    QList<ChatMessageReference> references;
    for (const auto &reference : payload.references.value_or(QList<MessageReferenceResponse>()))
        references << ChatMessageReference::fromResponse(reference);
    return references;
}

// Works for any type with these members, which lets AnswerMessage and ResearchMessage share it.
// Fields outside this list, such as isFinal, keep the value they had.
template <typename M> void fillFrom(M &message, const TallixResponsePayload &payload)
{
    message.userId = payload.userId.value_or(QString());
    // The member is optional, but it is set to a value here in either case: a missing case id
    // becomes an empty string, so toString() shows it as blank and not as null.
    message.caseId = payload.caseId.value_or(QString());
    message.conversationId = payload.conversationId.value_or(QString());
    message.fileIds = payload.fileIds;
    message.reportId = payload.reportId.value_or(QString());
    message.message = payload.message.value_or(QString());
    message.questionId = payload.questionId.value_or(QString());
    message.messageId = payload.messageId.value_or(0);
    message.exportableToCsv = payload.exportableToCsv.value_or(false);
    message.references = referencesFrom(payload);
}
} // namespace

ChatMessageReference ChatMessageReference::fromResponse(const MessageReferenceResponse &reference)
{
    // A missing page becomes 0, so 0 can also mean that no page was given.
    return {reference.fileId.value_or(QString()), reference.fileName.value_or(QString()),
            reference.page.value_or(0), reference.snippet.value_or(QString())};
}

JsonMap ChatMessageReference::toMap() const
{
    return JsonMap{
        {u"file_id"_s, fileId}, {u"file_name"_s, fileName}, {u"page"_s, page}, {u"snippet"_s, snippet}};
}

QString ChatMessageReference::toString() const
{
    // The texts are passed in a single arg() call, which replaces the markers in one pass. With
    // chained calls, a snippet containing "%3" would be taken for a marker.
    return u"ChatMessageReference(fileId: %1, fileName: %2, page: %3, snippet: %4)"_s.arg(
        fileId, fileName, QString::number(page), snippet);
}

JsonMap ChatMessage::toMap() const
{
    // Just the shared fields; toMap() of the answer and research types starts from this map and
    // inserts its own keys.
    return JsonMap{
        {u"user_id"_s, userId},           {u"case_id"_s, caseId},     {u"conversation_id"_s, conversationId},
        {u"file_ids"_s, listOf(fileIds)}, {u"report_id"_s, reportId}, {u"message"_s, message},
        {u"question_id"_s, questionId}};
}

// Compares the shared fields and not m_kind. Here an absent caseId differs from an empty one.
bool ChatMessage::equals(const ChatMessage &other) const
{
    return userId == other.userId && caseId == other.caseId && conversationId == other.conversationId &&
           fileIds == other.fileIds && reportId == other.reportId && message == other.message &&
           questionId == other.questionId;
}

// The kind is mixed in, so a question and an answer with the same fields normally hash
// differently. An absent caseId hashes like an empty one, and messageId or references are not
// included; such messages may share a hash while equals() tells them apart.
size_t ChatMessage::hash() const
{
    return qHashMulti(0, int(m_kind), userId, caseId.value_or(QString()), conversationId, fileIds, reportId,
                      message, questionId);
}

// The part between the brackets of each toString(), without the type name. An absent caseId is
// shown as null.
QString ChatMessage::baseFields() const
{
    return u"userId: %1, caseId: %2, conversationId: %3, fileIds: [%4], reportId: %5, message: %6, "
           u"questionId: %7"_s.arg(userId, caseId.value_or(u"null"_s), conversationId, fileIds.join(u", "_s),
                                   reportId, message, questionId);
}

QString ChatMessage::toString() const { return u"ChatMessage("_s + baseFields() + u")"_s; }

QString QuestionMessage::toString() const { return u"QuestionMessage("_s + baseFields() + u")"_s; }

AnswerMessage AnswerMessage::fromResponse(const TallixResponsePayload &payload)
{
    AnswerMessage answer;
    fillFrom(answer, payload);
    // Set after the fill, which does not touch it: an answer built from a reply payload counts as
    // complete.
    answer.isFinal = true;
    return answer;
}

JsonMap AnswerMessage::toMap() const
{
    auto map = ChatMessage::toMap();
    map.insert(u"message_id"_s, messageId);
    map.insert(u"exportable_to_csv"_s, exportableToCsv);
    map.insert(u"references"_s, referencesOf(references));
    map.insert(u"is_final"_s, isFinal);
    return map;
}

// Besides the shared fields this compares isInterrupted, which toMap() and toString() leave out,
// so two answers with identical JSON can still be unequal.
bool AnswerMessage::equals(const ChatMessage &other) const
{
    // The cast is not checked at run time, so the caller has to make sure that the other message
    // is an AnswerMessage too.
    const auto &o = static_cast<const AnswerMessage &>(other);
    return ChatMessage::equals(other) && messageId == o.messageId && exportableToCsv == o.exportableToCsv &&
           references == o.references && isFinal == o.isFinal && isInterrupted == o.isInterrupted;
}

QString AnswerMessage::toString() const
{
    // baseFields() is passed as one argument of the same arg() call, so a "%2" inside the message
    // text is left as it is.
    return u"AnswerMessage(%1, messageId: %2, exportableToCsv: %3, references: %4, isFinal: %5)"_s.arg(
        baseFields(), QString::number(messageId), exportableToCsv ? u"true"_s : u"false"_s,
        referencesText(references), isFinal ? u"true"_s : u"false"_s);
}

ResearchMessage ResearchMessage::fromResponse(const TallixResponsePayload &payload)
{
    ResearchMessage research;
    fillFrom(research, payload);
    return research;
}

// Copies the whole message and then replaces its text, so ids, references and the other fields
// carry over and the original stays unchanged.
ResearchMessage ResearchMessage::copyWith(const QString &newMessage) const
{
    ResearchMessage copy = *this;
    copy.message = newMessage;
    return copy;
}

JsonMap ResearchMessage::toMap() const
{
    auto map = ChatMessage::toMap();
    map.insert(u"message_id"_s, messageId);
    map.insert(u"exportable_to_csv"_s, exportableToCsv);
    map.insert(u"references"_s, referencesOf(references));
    return map;
}

bool ResearchMessage::equals(const ChatMessage &other) const
{
    // As with answers, the other message must already be known to be a ResearchMessage.
    const auto &o = static_cast<const ResearchMessage &>(other);
    return ChatMessage::equals(other) && messageId == o.messageId && exportableToCsv == o.exportableToCsv &&
           references == o.references;
}

QString ResearchMessage::toString() const
{
    return u"ResearchMessage(%1, messageId: %2, exportableToCsv: %3, references: %4)"_s.arg(
        baseFields(), QString::number(messageId), exportableToCsv ? u"true"_s : u"false"_s,
        referencesText(references));
}

} // namespace vesparo
