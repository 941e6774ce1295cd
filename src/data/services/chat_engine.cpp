/*
 * Turns the text frames of one held chat connection into a list of entries per conversation and
 * tells the policy's callbacks what the frames changed. Connecting routes the socket's text to
 * receive(), which sorts each frame and hands it on as a chunk of an answer or of progress text.
 * The answer and progress text still growing are kept per conversation beside the entries; a
 * growing answer normally shares its object with an entry, so new text shows there at once. A lost
 * connection or too long a wait closes an open question with an empty, interrupted answer.
 */
#include "data/services/chat_engine.h"

#include "core/message_error.h"
#include "data/datasources/remote/chat_socket/chat_connection.h"
#include "data/datasources/remote/chat_socket/held_chat_channel.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QString now() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

// The empty answer, marked as broken off, that stands for the answer a question never got.
ChatMessagePtr unansweredMark(const QString &conversationId, const ChatMessage &question)
{
    // The ids come from the question, so the mark belongs to the same case, report and question as
    // a real answer would.
    auto unanswered = std::make_shared<AnswerMessage>();
    unanswered->userId = question.userId;
    unanswered->caseId = question.caseId;
    unanswered->conversationId = conversationId;
    unanswered->reportId = question.reportId;
    unanswered->questionId = question.questionId;
    unanswered->isFinal = false;
    unanswered->isInterrupted = true;
    return unanswered;
}
} // namespace

ChatEngine::ChatEngine(std::shared_ptr<ChatConnection> connection, QObject *context, ChatPolicy policy)
    : m_connection(std::move(connection))
    , m_context(context)
    , m_policy(std::move(policy))
    , m_held(std::make_unique<HeldChatChannel>())
{}

// Defined here because the header only forward-declares HeldChatChannel, and unique_ptr needs the
// complete type to delete it.
ChatEngine::~ChatEngine() = default;

QCoro::Task<> ChatEngine::ensureConnected()
{
    if (m_connected && m_held->isOpen())
        co_return;
    // Releasing the old channel first keeps its end from being taken for the end of the new one.
    // m_connected stays false if connectWS() throws, so the next call tries again.
    disconnect();
    co_await m_connection->connectWS();
    m_connected = true;
    qCDebug(lcChatSocket).noquote() << "ws: connected," << now();
    m_held->hold(
        m_connection->getWSMessages(), m_context, [this](const QString &text) { receive(text); },
        [this](const QString &error) { onEnded(error); });
}

void ChatEngine::disconnect()
{
    m_held->release();
    m_connection->disconnectWS();
    m_connected = false;
}

void ChatEngine::onEnded(const QString &error)
{
    if (error.isEmpty())
        qCDebug(lcChatSocket).noquote() << "ws: onDone," << now();
    else
        qCDebug(lcChatSocket).noquote() << "ws: onError:" << error + u", "_s + now();
    // Cleared before the callback, so a holder that calls ensureConnected() from `ended` gets a
    // new connection.
    m_connected = false;
    if (m_policy.ended)
        m_policy.ended(error);
}

QList<ChatMessagePtr> ChatEngine::messages(const QString &conversationId) const
{
    return m_messages.value(conversationId);
}

bool ChatEngine::hasConversation(const QString &conversationId) const
{
    return m_messages.contains(conversationId);
}

void ChatEngine::setMessages(const QString &conversationId, QList<ChatMessagePtr> messages)
{
    // A stored question followed by another one got no answer: it is marked as a dropped connection
    // marks it, so that it reads the same before and after a reload. The last one is the question the
    // holder awaits (its answer may still come) and is left as it is.
    QList<ChatMessagePtr> marked;
    marked.reserve(messages.size());
    // The latest question with no answer after it so far. The raw pointer stays valid after the
    // move below because `marked` then owns the object. Stored entries Q1, Q2, A2, Q3 become Q1,
    // mark, Q2, A2, Q3.
    const ChatMessage *question = nullptr;
    for (auto &message : messages) {
        // These pass through without resetting `question`: progress text between two questions is
        // not an answer.
        if (!message || message->kind() == ChatMessage::Kind::Research) {
            marked.append(std::move(message));
            continue;
        }
        if (message->kind() == ChatMessage::Kind::Question && question)
            marked.append(unansweredMark(conversationId, *question));
        question = message->kind() == ChatMessage::Kind::Question ? message.get() : nullptr;
        marked.append(std::move(message));
    }
    // QHash::emplace replaces the value of an existing key, unlike the standard maps, so a reload
    // takes the place of the old entries.
    m_messages.emplace(conversationId, std::move(marked));
}

void ChatEngine::append(const QString &conversationId, ChatMessagePtr message)
{
    m_messages[conversationId].append(std::move(message));
}

void ChatEngine::removeQuestion(const QString &conversationId, const QString &questionId)
{
    const auto entries = m_messages.find(conversationId);
    // Without the check for an empty id, every question that has no id yet would match and be
    // removed.
    if (entries == m_messages.end() || questionId.isEmpty())
        return;
    entries->removeIf([&](const ChatMessagePtr &m) {
        return m && m->kind() == ChatMessage::Kind::Question && m->questionId == questionId;
    });
}

bool ChatEngine::awaitsLastQuestion(const QString &conversationId, const QDateTime &now)
{
    const auto entries = m_messages.find(conversationId);
    const ChatMessage *question = nullptr;
    if (entries != m_messages.end()) {
        // Searches from the end and skips progress text, which may stand after the question while
        // it is being worked on.
        const auto last = std::find_if(entries->crbegin(), entries->crend(), [](const ChatMessagePtr &m) {
            return m && m->kind() != ChatMessage::Kind::Research;
        });
        if (last != entries->crend() && (*last)->kind() == ChatMessage::Kind::Question)
            question = last->get();
    }
    if (!question) {
        // Dropping the first sighting lets a later question with the same text start a wait of its
        // own.
        m_awaitedSince.remove(conversationId);
        return false;
    }
    // A question without an id is recognised by its text. A different key restarts the wait; the
    // same key keeps the first time, however often this is called.
    const QString key = question->questionId.isEmpty() ? question->message : question->questionId;
    auto seen = m_awaitedSince.find(conversationId);
    if (seen == m_awaitedSince.end() || seen->first != key)
        seen = m_awaitedSince.insert(conversationId, {key, now});
    // The service's date where it has one, but never later than the first sight of the question here: a
    // clock that runs behind the service's must not stretch the wait without end.
    QDateTime since = seen->second;
    // A question dated 12:00:00 and first seen at 12:00:05 waits from 12:00:00; one dated 12:10:00
    // waits from 12:00:05.
    if (question->dateCreated.isValid() && question->dateCreated < since)
        since = question->dateCreated;
    if (since.msecsTo(now) < std::chrono::milliseconds(chat::kAnswerWait).count())
        return true;
    // The entries now end with an answer, so the next call returns false early and forgets the
    // sighting.
    entries->append(unansweredMark(conversationId, *question));
    return false;
}

std::shared_ptr<ResearchMessage> ChatEngine::progress(const QString &conversationId) const
{
    return m_progress.value(conversationId);
}

void ChatEngine::stop(const QString &questionId) { m_stopped.insert(questionId); }

// Entries are not touched. A later chunk finds nothing to continue and starts a new entry.
void ChatEngine::letGo(const QString &conversationId)
{
    m_streaming.remove(conversationId);
    m_progress.remove(conversationId);
}

void ChatEngine::letGoAll()
{
    m_streaming.clear();
    m_progress.clear();
}

void ChatEngine::interrupt(const QString &conversationId)
{
    // Progress text that stood among the entries goes, as it does when an answer begins.
    const auto progress = m_progress.take(conversationId);
    if (progress && m_policy.progress == ProgressPlacement::InMessages)
        m_messages[conversationId].removeIf([&](const ChatMessagePtr &m) { return m == progress; });
    // The answer object is shared with the entries, so setting the flag here also marks the entry
    // on show.
    if (const auto answer = m_streaming.take(conversationId)) {
        answer->isInterrupted = true;
    } else if (auto messages = m_messages.find(conversationId); messages != m_messages.end()) {
        // No answer had begun: the question gets an empty one, marked the same, so that the chat shows
        // that it went unanswered instead of leaving it as if it were still being worked on.
        const auto last = std::find_if(messages->crbegin(), messages->crend(), [](const ChatMessagePtr &m) {
            return m && m->kind() != ChatMessage::Kind::Research;
        });
        if (last != messages->crend() && (*last)->kind() == ChatMessage::Kind::Question)
            messages->append(unansweredMark(conversationId, **last));
    }
}

void ChatEngine::interruptAll()
{
    // Only answers that had begun are marked; questions still without one get no mark here, unlike
    // in interrupt().
    for (const auto &answer : std::as_const(m_streaming))
        answer->isInterrupted = true;
    letGoAll();
}

void ChatEngine::clear()
{
    m_messages.clear();
    m_awaitedSince.clear();
    letGoAll();
}

std::exception_ptr ChatEngine::connectionLost()
{
    return std::make_exception_ptr(MessageError(QString::fromLatin1(chat::kConnectionLost)));
}

void ChatEngine::receive(const QString &text)
{
    // Called from a Qt signal: nothing may escape.
    try {
        const auto frame = chat::decodeFrame(text);
        if (!frame)
            return;
        const auto route = chat::routeOf(*frame);
        if (route == chat::FrameRoute::Ignore)
            return;
        // Dereferenced without a check, so routeOf() must return Ignore for a frame that lacks a
        // payload or a conversation id.
        const QString conversationId = *frame->payload->conversationId;
        // Handled before accepts() and the stopped questions, so a failure is reported even for a
        // conversation the holder refuses. `changed` is called unchecked here and below, so the
        // policy must set it.
        if (route == chat::FrameRoute::Failed) {
            m_policy.changed(conversationId, false, u"received message with failed status"_s);
            return;
        }
        if (m_policy.accepts && !m_policy.accepts(conversationId))
            return;
        if (!m_messages.contains(conversationId))
            m_messages.insert(conversationId, {});
        // Frames without a question id cannot be matched and pass. The conversation was registered
        // above, so hasConversation() is true even if only stopped frames came.
        if (frame->payload->questionId && m_stopped.contains(*frame->payload->questionId))
            return;
        if (route == chat::FrameRoute::Answer) {
            // The first answer chunk ends the progress text; for later chunks take() returns null
            // and nothing is removed.
            const auto progress = m_progress.take(conversationId);
            if (progress && m_policy.progress == ProgressPlacement::InMessages)
                m_messages[conversationId].removeIf([&](const ChatMessagePtr &m) { return m == progress; });
            addAnswerChunk(conversationId, *frame);
        } else {
            addProgressChunk(conversationId, *frame);
        }
    } catch (const std::exception &e) {
        qCWarning(lcChatSocket) << "dropped a chat frame:" << e.what();
    }
}

void ChatEngine::addAnswerChunk(const QString &conversationId, const TallixAiResponse &frame)
{
    const bool isFinal = frame.isFinal.value_or(false);
    // Chunks "Hel" and "lo" grow one entry to "Hello". The final chunk's text is added before the
    // answer leaves m_streaming, so the next chunk opens a new entry.
    if (const auto streaming = m_streaming.value(conversationId)) {
        streaming->message += frame.payload->message.value_or(QString());
        if (isFinal) {
            streaming->isFinal = true;
            m_streaming.remove(conversationId);
        }
    } else {
        auto answer = std::make_shared<AnswerMessage>(AnswerMessage::fromResponse(*frame.payload));
        answer->isFinal = isFinal;
        m_messages[conversationId].append(answer);
        // An answer that arrives whole in one final frame is never put in m_streaming, so nothing
        // can be appended to it later.
        if (!isFinal)
            m_streaming.insert(conversationId, answer);
    }
    m_policy.changed(conversationId, !isFinal, std::nullopt);
}

void ChatEngine::addProgressChunk(const QString &conversationId, const TallixAiResponse &frame)
{
    const auto kept = m_progress.value(conversationId);
    // A new object is made for each chunk instead of changing the kept one, so a list handed out
    // earlier keeps its old text.
    const auto next = std::make_shared<ResearchMessage>(
        kept ? kept->copyWith(kept->message + frame.payload->message.value_or(QString()))
             : ResearchMessage::fromResponse(*frame.payload));
    if (m_policy.progress == ProgressPlacement::InMessages) {
        auto &messages = m_messages[conversationId];
        // Looks for the same object, not equal text. It is missing when setMessages() replaced the
        // entries in the meantime; the text is then appended again.
        const auto at = kept ? messages.indexOf(kept) : -1;
        if (at >= 0)
            messages[at] = next;
        else
            messages.append(next);
    }
    m_progress.insert(conversationId, next);
    m_policy.changed(conversationId, !frame.isFinal.value_or(false), std::nullopt);
}

} // namespace vesparo
