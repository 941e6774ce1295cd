#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QTcpSocket;

namespace vesparo::local {

struct HttpRequest;
class IdentityService;
class WebSocketConnection;
class ServiceStore;

// One step of an answer stream. Text frames may hold "$conversation" and "$question", replaced by the
// question's conversation and question ids when the step is played.
struct ChatStep {
    enum class Kind {
        Text,   // one text frame
        Binary, // one binary frame
        Close,  // the service closes the connection
        Drop,   // the connection breaks: no close frame
        Hold,   // the stream waits for `ChatSocketService::release`
    };
    Kind kind = Kind::Text;
    QByteArray data;

    static ChatStep text(QByteArray frame) { return {Kind::Text, std::move(frame)}; }
    static ChatStep binary(QByteArray bytes) { return {Kind::Binary, std::move(bytes)}; }
    static ChatStep close() { return {Kind::Close, {}}; }
    static ChatStep drop() { return {Kind::Drop, {}}; }
    static ChatStep hold() { return {Kind::Hold, {}}; }
    // A "success" chunk of this type ("research" or "answer") for the question being answered.
    static ChatStep chunk(const QString &type, const QString &message, bool isFinal = false);
    // A "failed" frame for the question being answered.
    static ChatStep failed();
};

// The chat socket on the service's own port at "/production": the HTTP server hands over every upgrade
// request. Each text frame is one question whose ID token is checked on its own (an expired or foreign
// token gets a "failed" frame); a research question is answered by progress chunks, then answer chunks
// citing the chosen files' pages, one step per interval. The question and the answer go into the
// conversation's history. Tests queue scripted streams that replace the next answers.
class ChatSocketService final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kPath = "/production";

    ChatSocketService(ServiceStore &store, IdentityService &identity, QObject *parent = nullptr);
    ~ChatSocketService() override;

    // Takes over a socket whose request is a sound WebSocket handshake (see `HttpServer`); any other
    // path is answered 404.
    void accept(QTcpSocket *socket, const HttpRequest &request, const QByteArray &rawHead, QByteArray rest);

    // The pause between two steps of a stream (200 ms unless set).
    void setStepInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    // The next question is answered by `steps` instead of the generated stream; queued scripts are used
    // in order.
    void queueScript(QList<ChatStep> steps) { m_scripts.append(std::move(steps)); }
    // Resumes every stream waiting at a `Hold` step; with none waiting yet, the next hold is passed.
    void release();
    // Closes every open connection from the service's side.
    void closeAll();

    // The raw request heads of the handshakes received, in order.
    const QList<QByteArray> &handshakes() const { return m_handshakes; }
    // The text frames received, in order: the latest 1,000 within 4 Mi characters.
    const QList<QString> &receivedFrames() const { return m_received; }
    qsizetype openConnections() const;
    // Streams still to play to their end, held ones included.
    qsizetype activeStreams() const { return m_active; }
    void clearRecords();

private:
    struct Stream;
    void onFrame(WebSocketConnection *socket, const QString &text);
    void answer(WebSocketConnection *socket, const QString &userId, const QJsonObject &payload);
    void play(const std::shared_ptr<Stream> &stream);
    QList<ChatStep> generated(const QString &userId, const QJsonObject &payload, QJsonObject &answerRecord,
                              const QString &viewerBase);

    ServiceStore &m_store;
    IdentityService &m_identity;
    std::chrono::milliseconds m_interval{200};
    QList<QList<ChatStep>> m_scripts;
    QList<std::shared_ptr<Stream>> m_held;
    QList<QPointer<WebSocketConnection>> m_sockets;
    QList<QByteArray> m_handshakes;
    QList<QString> m_received;
    qsizetype m_receivedBytes = 0;
    qint64 m_nextMessageId = 1;
    qsizetype m_active = 0;
    int m_earlyReleases = 0;
};

} // namespace vesparo::local
