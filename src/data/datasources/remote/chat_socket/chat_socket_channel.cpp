#include "data/datasources/remote/chat_socket/chat_socket_channel.h"

#include "core/message_error.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"

#include <QWebSocket>
#include <qcoro/qcorowebsocket.h>

using namespace Qt::StringLiterals;

namespace vesparo {

ChatSocketChannel::ChatSocketChannel(QUrl url, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this))
{
    connect(m_socket, &QWebSocket::textMessageReceived, this, &ChatSocketChannel::frameReceived);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this,
            [](const QByteArray &) { qCWarning(lcChatSocket) << "dropped a binary chat frame"; });
    connect(m_socket, &QWebSocket::disconnected, this, &ChatSocketChannel::ended);
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) { Q_EMIT failed(m_socket->errorString()); });
}

ChatSocketChannel::~ChatSocketChannel() = default;

QCoro::Task<> ChatSocketChannel::open(std::chrono::milliseconds timeout)
{
    // Only the outcome of the handshake matters here; its signals are reported once it is ready.
    const QSignalBlocker quiet(this);
    const bool ready = co_await qCoro(m_socket).open(m_url, timeout);
    if (!ready || m_socket->state() != QAbstractSocket::ConnectedState) {
        // Qt's reason ("QWebSocketPrivate::processHandshake: Unhandled http status code: 503") is for the
        // log; the person asking reads the chat's own words, as for a connection lost mid-answer.
        qCWarning(lcChatSocket).noquote() << "chat socket not opened:" << m_socket->errorString();
        m_socket->abort();
        throw MessageError(QString::fromLatin1(kNotConnectedText));
    }
}

bool ChatSocketChannel::send(const QByteArray &frameText)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    return m_socket->sendTextMessage(QString::fromUtf8(frameText)) > 0;
}

void ChatSocketChannel::close()
{
    m_socket->disconnect(this);
    disconnect();
    m_socket->close();
}

bool ChatSocketChannel::isOpen() const { return m_socket->state() == QAbstractSocket::ConnectedState; }

} // namespace vesparo
