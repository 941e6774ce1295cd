/*
 * Runs the chat over WebSockets: it takes over sockets that ask for the chat path, checks each
 * question and plays back an answer as a timed series of steps. An accepted question goes into the
 * conversation's history, then a stream of scripted or generated steps starts. A stream does one
 * step at a time and waits in between for a timer or, at a hold, for a release. That timer or the
 * list of held streams keeps it alive, and it counts as active until it ends.
 */
#include "conversations/chat_socket_service.h"

#include "conversations/conversation_store.h"
#include "conversations/report_chat.h"
#include "documents/document_store.h"
#include "identity_service.h"
#include "store/service_error.h"
#include "store/service_store.h"
#include "web_socket_connection.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Questions larger than this are not read; the client refuses far smaller ones already.
constexpr qint64 kMaxFrameBytes = 1 << 20;
constexpr quint16 kGoingAway = 1001;
constexpr qsizetype kMaxRecordedFrames = 1000;
// Counted in UTF-16 units, as QString::size gives them, not in bytes.
constexpr qsizetype kMaxRecordedChars = 4 << 20;

// The timestamp is set here, so a step that waits in a stream carries the time it was built, not
// the time it is sent.
QByteArray frame(const QJsonObject &payload, bool isFinal, const QString &status)
{
    return QJsonDocument(QJsonObject{{u"payload"_s, payload},
                                     {u"timestamp"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                     {u"is_final"_s, isFinal},
                                     {u"status"_s, status}})
        .toJson(QJsonDocument::Compact);
}

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

} // namespace

struct ChatSocketService::Stream {
    // Goes null when the connection is deleted, which is how a waiting stream finds out that it
    // has nowhere to send.
    QPointer<WebSocketConnection> socket;
    QList<ChatStep> steps;
    qsizetype next = 0;
    QString conversationId;
    QString questionId;
    // Stored in the history once the last step went out; empty for scripted streams.
    QString ownerId;
    QString caseId;
    QJsonObject answerRecord;
};

// A step may be built before its question arrives, so placeholders stand for the ids, and play
// puts in those of the question being answered.
ChatStep ChatStep::chunk(const QString &type, const QString &message, bool isFinal)
{
    return text(frame(QJsonObject{{u"type"_s, type},
                                  {u"conversation_id"_s, u"$conversation"_s},
                                  {u"message"_s, message},
                                  {u"question_id"_s, u"$question"_s}},
                      isFinal, u"success"_s));
}

ChatStep ChatStep::failed()
{
    return text(
        frame(QJsonObject{{u"conversation_id"_s, u"$conversation"_s}, {u"question_id"_s, u"$question"_s}},
              true, u"failed"_s));
}

ChatSocketService::ChatSocketService(ServiceStore &store, IdentityService &identity, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_identity(identity)
{}

ChatSocketService::~ChatSocketService() = default;

void ChatSocketService::accept(QTcpSocket *socket, const HttpRequest &request, const QByteArray &rawHead,
                               QByteArray rest)
{
    if (request.target != kPath) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    m_handshakes.append(rawHead);
    // The connection reads the socket from here on.
    disconnect(socket, nullptr, this, nullptr);
    auto *connection = new WebSocketConnection(socket, request.header("Sec-WebSocket-Key"), std::move(rest),
                                               kMaxFrameBytes, this);
    // Dead entries go, so that a long run does not keep one per connection ever made.
    m_sockets.removeIf([](const QPointer<WebSocketConnection> &s) { return s.isNull(); });
    m_sockets.append(connection);
    connect(connection, &WebSocketConnection::textMessageReceived, this,
            [this, connection](const QString &text) { onFrame(connection, text); });
    // Deleted later rather than at once, since the signal comes from the connection itself. The
    // service's entries and streams then see null through their QPointer.
    connect(connection, &WebSocketConnection::disconnected, connection, &QObject::deleteLater);
}

void ChatSocketService::release()
{
    // A release that comes before the stream reached its hold lets that hold pass.
    if (m_held.isEmpty()) {
        // Kept as a count, so two early releases let two later holds pass.
        ++m_earlyReleases;
        return;
    }
    // The list is emptied first because play may put a stream straight back when its next step is
    // another hold.
    const auto held = std::exchange(m_held, {});
    for (const auto &stream : held)
        play(stream);
}

void ChatSocketService::closeAll()
{
    for (const auto &socket : std::as_const(m_sockets)) {
        if (socket)
            socket->close(kGoingAway, u"closed by the service"_s);
    }
}

qsizetype ChatSocketService::openConnections() const
{
    return std::count_if(m_sockets.cbegin(), m_sockets.cend(),
                         [](const QPointer<WebSocketConnection> &s) { return s && s->isOpen(); });
}

void ChatSocketService::clearRecords()
{
    m_handshakes.clear();
    m_received.clear();
    // Has to go to zero together with the list, or the trimming in onFrame would drop new frames
    // too early.
    m_receivedBytes = 0;
}

void ChatSocketService::onFrame(WebSocketConnection *socket, const QString &text)
{
    // Kept for tests to read, within bounds: a long run or a flood of large frames must not keep them all.
    m_received.append(text);
    m_receivedBytes += text.size();
    // The newest frame stays even if it alone is over the limit. With 1000 frames kept, the next
    // one pushes out the oldest.
    while (m_received.size() > 1 &&
           (m_received.size() > kMaxRecordedFrames || m_receivedBytes > kMaxRecordedChars))
        m_receivedBytes -= m_received.takeFirst().size();
    const auto document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject envelope = document.object();
    const QJsonObject payload = envelope.value(u"payload"_s).toObject();
    const QJsonObject ids{{u"conversation_id"_s, payload.value(u"conversation_id"_s)},
                          {u"question_id"_s, payload.value(u"question_id"_s)}};
    if (!document.isObject() || envelope.value(u"action"_s).toString() != u"research"_s) {
        socket->sendTextMessage(QString::fromUtf8(frame(ids, true, u"failed"_s)));
        return;
    }
    // The token travels in every message and is checked for each one.
    const auto userId = m_identity.verifyIdToken(envelope.value(u"token"_s).toString());
    // A valid token is not enough: the payload has to name the user it belongs to.
    if (!userId || payload.value(u"user_id"_s).toString() != *userId) {
        socket->sendTextMessage(QString::fromUtf8(frame(ids, true, u"failed"_s)));
        return;
    }
    try {
        answer(socket, *userId, payload);
    } catch (const ServiceError &) {
        socket->sendTextMessage(QString::fromUtf8(frame(ids, true, u"failed"_s)));
    }
}

void ChatSocketService::answer(WebSocketConnection *socket, const QString &userId, const QJsonObject &payload)
{
    const QString conversationId = payload.value(u"conversation_id"_s).toString();
    const QString caseId = payload.value(u"case_id"_s).toString();
    // Comes first, so that a refusal by exception here leaves no question in the history.
    auto &conversation = m_store.conversations().conversation(userId, conversationId, caseId);

    QJsonObject question = payload;
    question.insert(u"type"_s, u"question"_s);
    question.insert(u"message_id"_s, m_nextMessageId++);
    question.insert(u"date_created"_s, now());
    conversation.messages.prepend(question);
    conversation.updated = QDateTime::currentDateTimeUtc();

    auto stream = std::make_shared<Stream>();
    stream->socket = socket;
    stream->conversationId = conversationId;
    stream->questionId = payload.value(u"question_id"_s).toString();
    if (!m_scripts.isEmpty()) {
        // Each question uses up one script from the front. The answer record stays empty, so play
        // stores nothing at the end.
        stream->steps = m_scripts.takeFirst();
    } else {
        // Citations point at the viewer under the service's own address, as the client is told.
        const QString viewer = u"http://127.0.0.1:"_s + QString::number(socket->localPort()) + u"/viewer/"_s;
        stream->steps = generated(userId, payload, stream->answerRecord, viewer);
        stream->ownerId = userId;
        stream->caseId = caseId;
    }
    // Raised only after the calls above that may throw: a question refused by them never becomes a
    // stream and must not be counted.
    ++m_active;
    play(stream);
}

// Builds all steps up front and fills answerRecord with the same answer in one piece, for play to
// store once the steps are out.
QList<ChatStep> ChatSocketService::generated(const QString &userId, const QJsonObject &payload,
                                             QJsonObject &answerRecord, const QString &viewerBase)
{
    QStringList names;
    QStringList citations;
    QJsonArray references;
    for (const auto &id : questionFileIds(m_store, userId, payload)) {
        try {
            const auto &file = m_store.documents().file(userId, id.toString());
            names << file.name;
            // Spreads the cited pages: the third cited file gets page 3 if it has 5 pages and page
            // 1 if it has 2. A page count of 0 is taken as 1, which avoids a division by zero.
            const qint64 page = 1 + (references.size() % std::max<qint64>(1, file.pages));
            references.append(QJsonObject{{u"file_id"_s, file.id},
                                          {u"file_name"_s, file.name},
                                          {u"page"_s, page},
                                          {u"snippet"_s, file.rawText.left(160)}});
            const QString encodedId = QString::fromUtf8(QUrl::toPercentEncoding(file.id));
            citations << u"["_s + file.name + u", page "_s + QString::number(page) + u"]("_s + viewerBase +
                             encodedId + u"/"_s + QString::number(page) + u"#file_id="_s + encodedId +
                             u"&file_name="_s + QString::fromUtf8(QUrl::toPercentEncoding(file.name)) +
                             u"&page="_s + QString::number(page) + u")"_s;
        } catch (const ServiceError &) {
            // A file the user cannot read is not cited.
        }
    }
    const QString sources = names.isEmpty() ? u"the records on file"_s : names.join(u", "_s);
    const QStringList parts{u"Based on "_s + sources + u", "_s,
                            u"the records answer the question as follows: "_s,
                            citations.isEmpty() ? u"the relevant passages are cited below."_s
                                                : u"the relevant passages are cited below.\n\n"_s + u"- "_s +
                                                      citations.join(u"\n- "_s)};

    QList<ChatStep> steps{ChatStep::chunk(u"research"_s, u"Reading the chosen files. "_s),
                          ChatStep::chunk(u"research"_s, u"Looking for the relevant passages."_s)};
    // The answer takes its references from its first chunk.
    QJsonObject first{{u"type"_s, u"answer"_s},
                      {u"conversation_id"_s, u"$conversation"_s},
                      {u"message"_s, parts.first()},
                      {u"question_id"_s, u"$question"_s},
                      {u"references"_s, references}};
    steps << ChatStep::text(frame(first, false, u"success"_s));
    // The middle parts only: with three parts that is sliced(1, 1), one chunk. The first went out
    // with the references, the last follows as final. There must be at least two parts, or the
    // length is negative.
    for (const auto &part : parts.sliced(1, parts.size() - 2))
        steps << ChatStep::chunk(u"answer"_s, part);
    steps << ChatStep::chunk(u"answer"_s, parts.last(), true);

    // Real ids here, not placeholders, because the record goes to the history without passing
    // through the replacement in play. Message id and date are added when it is stored.
    answerRecord = QJsonObject{{u"type"_s, u"answer"_s},
                               {u"user_id"_s, userId},
                               {u"conversation_id"_s, payload.value(u"conversation_id"_s)},
                               {u"file_ids"_s, payload.value(u"file_ids"_s)},
                               {u"message"_s, parts.join(QString())},
                               {u"question_id"_s, payload.value(u"question_id"_s)},
                               {u"references"_s, references}};
    return steps;
}

// Does one step and sets the timer for the next. After the last step it runs once more to store
// the answer, unless a close or drop ended the stream.
void ChatSocketService::play(const std::shared_ptr<Stream> &stream)
{
    WebSocketConnection *socket = stream->socket;
    // Covers two ways to end, a lost connection and no steps left. Close and drop count down
    // themselves and return without a timer, so no stream is counted down twice.
    if (!socket || stream->next >= stream->steps.size())
        --m_active;
    if (!socket)
        return;
    if (stream->next >= stream->steps.size()) {
        if (stream->answerRecord.isEmpty())
            return;
        try {
            // Looked up again instead of kept from the start, since the conversation may be gone
            // by now.
            auto &conversation =
                m_store.conversations().conversation(stream->ownerId, stream->conversationId, stream->caseId);
            QJsonObject record = stream->answerRecord;
            record.insert(u"message_id"_s, m_nextMessageId++);
            record.insert(u"date_created"_s, now());
            conversation.messages.prepend(record);
        } catch (const ServiceError &) {
            // Deleted while it was being answered.
        }
        return;
    }
    // The index moves on before the step runs, so a stream released from a hold continues with the
    // step behind it.
    const ChatStep step = stream->steps.at(stream->next++);
    switch (step.kind) {
    case ChatStep::Kind::Text: {
        QString text = QString::fromUtf8(step.data);
        text.replace(u"$conversation"_s, stream->conversationId).replace(u"$question"_s, stream->questionId);
        socket->sendTextMessage(text);
        break;
    }
    case ChatStep::Kind::Binary:
        socket->sendBinaryMessage(step.data);
        break;
    case ChatStep::Kind::Close:
        --m_active;
        socket->close(kGoingAway, u"closed by the service"_s);
        return;
    case ChatStep::Kind::Drop:
        --m_active;
        socket->abort();
        return;
    case ChatStep::Kind::Hold:
        if (m_earlyReleases > 0) {
            --m_earlyReleases;
            break;
        }
        // No timer is set: only release picks the stream up again, and it stays counted as active
        // until then.
        m_held.append(stream);
        return;
    }
    // The captured pointer keeps the stream alive while it waits. With the service as context, the
    // timer does not fire once the service is destroyed.
    QTimer::singleShot(m_interval, this, [this, stream] { play(stream); });
}

} // namespace vesparo::local
