#pragma once

// The holders on top of an engine read the chat's limits, texts and log categories from here.
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "domain/entities/conversation/chat_message.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace vesparo {

class ChatConnection;
class HeldChatChannel;
struct TallixAiResponse;

// Where a question's progress text shows while the question is being answered.
enum class ProgressPlacement {
    InMessages, // as an entry of the conversation, taken out when the answer starts
    Beside,     // beside the conversation's entries
};

// What a chat engine needs from the state holder on top of it.
struct ChatPolicy {
    ProgressPlacement progress = ProgressPlacement::InMessages;
    // Frames of a conversation this refuses are dropped; a failure report still comes through. Unset:
    // every conversation is taken.
    std::function<bool(const QString &conversationId)> accepts;
    // Called after every change a frame made: whether the conversation's answer goes on, and the reason
    // when the service reported that its question failed.
    std::function<void(const QString &conversationId, bool isAnswering, std::optional<QString> reason)>
        changed;
    // The held connection ended: `error` is empty on a clean close. A replaced connection says nothing.
    std::function<void(const QString &error)> ended;
};

// One chat's socket and what comes over it: holds the chat's connection, reads its frames and builds
// the conversations' entries from them. An answer arrives in chunks and grows in place in one
// `AnswerMessage`; its progress text is one `ResearchMessage`, replaced by each chunk. Every change is
// reported through the policy, so the holder on top decides when and what to show.
class ChatEngine final {
public:
    // Frames and the end of a connection are delivered within `context`, which must outlive the engine.
    ChatEngine(std::shared_ptr<ChatConnection> connection, QObject *context, ChatPolicy policy);
    ~ChatEngine();
    ChatEngine(const ChatEngine &) = delete;
    ChatEngine &operator=(const ChatEngine &) = delete;

    // Opens a new connection and listens to it unless the held one is open (a connection the service is
    // closing cannot carry a question, even before its end is reported). Throws when it cannot connect.
    QCoro::Task<> ensureConnected();
    // Stops listening and closes the held connection.
    void disconnect();

    // The conversation's entries, oldest first.
    QList<ChatMessagePtr> messages(const QString &conversationId) const;
    bool hasConversation(const QString &conversationId) const;
    // Puts the stored history in place of the conversation's entries. An answer still streaming keeps
    // growing, outside the new entries. A question that another question follows is given the mark of an
    // answer that never came (an empty answer marked as interrupted); the last question is left alone,
    // since the holders await its answer.
    void setMessages(const QString &conversationId, QList<ChatMessagePtr> messages);
    void append(const QString &conversationId, ChatMessagePtr message);
    // Takes out the question of this id (one that never went out).
    void removeQuestion(const QString &conversationId, const QString &questionId);
    // Whether the answer of the question the conversation's entries end with is still awaited: until
    // `chat::kAnswerWait` after it was asked (or, for a question without a date or dated ahead of this
    // clock, after it was first seen here). One past that is marked as unanswered, as a dropped
    // connection marks it, and is no longer awaited. False when the entries do not end with a question.
    bool awaitsLastQuestion(const QString &conversationId, const QDateTime &now);
    // The progress text of the conversation's running question, if any.
    std::shared_ptr<ResearchMessage> progress(const QString &conversationId) const;

    // The rest of this question's stream is dropped, for good.
    void stop(const QString &questionId);
    // The conversation's streaming answer and progress text are let go; what arrived stays.
    void letGo(const QString &conversationId);
    void letGoAll();
    // The conversation's streaming answer stops where it is, marked as incomplete, and its progress
    // text is let go: its connection is gone.
    void interrupt(const QString &conversationId);
    void interruptAll();
    // Forgets every conversation; stopped questions stay stopped.
    void clear();

    // The error of a question whose connection ended before its answer was complete.
    static std::exception_ptr connectionLost();

private:
    void receive(const QString &text);
    void onEnded(const QString &error);
    void addAnswerChunk(const QString &conversationId, const TallixAiResponse &frame);
    void addProgressChunk(const QString &conversationId, const TallixAiResponse &frame);

    std::shared_ptr<ChatConnection> m_connection;
    QObject *m_context;
    ChatPolicy m_policy;
    std::unique_ptr<HeldChatChannel> m_held;
    bool m_connected = false;

    QHash<QString, QList<ChatMessagePtr>> m_messages;
    QHash<QString, std::shared_ptr<AnswerMessage>> m_streaming;
    QHash<QString, std::shared_ptr<ResearchMessage>> m_progress;
    QSet<QString> m_stopped;
    // Per conversation: the question its history ended with (its id, or its text) and when it was first
    // seen here.
    QHash<QString, std::pair<QString, QDateTime>> m_awaitedSince;
};

} // namespace vesparo
