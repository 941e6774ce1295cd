#pragma once

#include "core/json.h"
#include "data/models/payload/tallix_response_payload/tallix_response_payload.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vesparo {

// A source an answer cites.
struct ChatMessageReference {
    QString fileId;
    QString fileName;
    qint64 page = 0;
    QString snippet;

    static ChatMessageReference fromResponse(const MessageReferenceResponse &reference);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ChatMessageReference &) const = default;
};

// One entry of a conversation: a question, an answer, or the progress text of a running question. The
// engines hold them through shared pointers, because a streamed answer grows in place while views show it.
class ChatMessage {
public:
    enum class Kind { Question, Answer, Research };

    virtual ~ChatMessage() = default;

    Kind kind() const { return m_kind; }
    QString userId;
    std::optional<QString> caseId;
    QString conversationId;
    QList<QString> fileIds;
    QString reportId;
    QString message;
    QString questionId;
    // When the service stored it; invalid for an entry made here or a stored one without a date. Not
    // part of the entry's value: the chats show it nowhere, and a streamed answer has none.
    QDateTime dateCreated;

    virtual JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    virtual QString toString() const;
    bool operator==(const ChatMessage &other) const { return kind() == other.kind() && equals(other); }
    size_t hash() const;

protected:
    explicit ChatMessage(Kind kind)
        : m_kind(kind)
    {}
    ChatMessage(const ChatMessage &) = default;
    ChatMessage &operator=(const ChatMessage &) = default;
    virtual bool equals(const ChatMessage &other) const;
    QString baseFields() const;

private:
    Kind m_kind;
};

class QuestionMessage final : public ChatMessage {
public:
    QuestionMessage()
        : ChatMessage(Kind::Question)
    {}
    QString toString() const override;
};

// An answer; `isFinal` is false only while the engine is still streaming it, or when its stream broke off
// (`isInterrupted`): then it holds only the part that arrived.
class AnswerMessage final : public ChatMessage {
public:
    AnswerMessage()
        : ChatMessage(Kind::Answer)
    {}
    static AnswerMessage fromResponse(const TallixResponsePayload &payload);

    qint64 messageId = 0;
    bool exportableToCsv = false;
    QList<ChatMessageReference> references;
    bool isFinal = true;
    bool isInterrupted = false;

    JsonMap toMap() const override;
    QString toString() const override;

protected:
    bool equals(const ChatMessage &other) const override;
};

// The progress text the AI writes while it prepares an answer.
class ResearchMessage final : public ChatMessage {
public:
    ResearchMessage()
        : ChatMessage(Kind::Research)
    {}
    static ResearchMessage fromResponse(const TallixResponsePayload &payload);
    ResearchMessage copyWith(const QString &newMessage) const;

    qint64 messageId = 0;
    bool exportableToCsv = false;
    QList<ChatMessageReference> references;

    JsonMap toMap() const override;
    QString toString() const override;

protected:
    bool equals(const ChatMessage &other) const override;
};

using ChatMessagePtr = std::shared_ptr<ChatMessage>;

} // namespace vesparo
