#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QTcpSocket;

namespace vesparo::local {

// Reads client frames of a WebSocket (RFC 6455) from bytes as they arrive, and joins fragments into
// messages. Pure: it writes nothing and can be fed any bytes. A broken rule of the protocol ends the
// reading with the close code to answer: 1002 for a frame the protocol forbids (unmasked, reserved bits,
// unknown opcode, a control frame fragmented or over 125 bytes, a continuation out of place, a close frame
// of one byte or with a code no peer may send), 1007 for text that is not UTF-8, 1009 for a message over
// the limit.
class WebSocketFrameReader {
public:
    struct Message {
        enum class Kind { Text, Binary, Ping, Pong, Close };
        Kind kind = Kind::Text;
        QByteArray data; // the whole message; for Close the code and reason as sent
    };

    explicit WebSocketFrameReader(qint64 maxMessageBytes)
        : m_maxMessageBytes(maxMessageBytes)
    {}

    void feed(QByteArrayView bytes);
    // The next complete message, if any. After a failure there are none.
    std::optional<Message> next();
    // The close code to answer with once the bytes broke the protocol.
    std::optional<quint16> failure() const { return m_failure; }

private:
    std::optional<Message> fail(quint16 code);

    qint64 m_maxMessageBytes;
    QByteArray m_buffer;
    qsizetype m_read = 0; // bytes of `m_buffer` already taken
    QByteArray m_fragments;
    std::optional<Message::Kind> m_fragmentKind;
    std::optional<quint16> m_failure;
};

// The accepting value of a handshake's key.
QByteArray webSocketAccept(const QByteArray &key);

// The service's end of one WebSocket over a socket whose handshake was read and found sound: answers
// the handshake, reads frames with `WebSocketFrameReader`, answers pings and closes, and closes the
// connection with the reader's code when the client breaks the protocol.
class WebSocketConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebSocketConnection)
public:
    // Takes over `socket` and `rest`, the bytes that came after the handshake's head.
    WebSocketConnection(QTcpSocket *socket, const QByteArray &key, QByteArray rest, qint64 maxMessageBytes,
                        QObject *parent = nullptr);
    ~WebSocketConnection() override = default;

    bool isOpen() const;
    quint16 localPort() const;
    void sendTextMessage(const QString &text);
    void sendBinaryMessage(const QByteArray &bytes);
    // Sends a close frame and closes the connection.
    void close(quint16 code, const QString &reason = {});
    // Ends the connection at once, without a close frame.
    void abort();

Q_SIGNALS:
    void textMessageReceived(const QString &text);
    void disconnected();

private:
    void onReadyRead();
    void send(quint8 opcode, QByteArrayView payload);

    QPointer<QTcpSocket> m_socket;
    WebSocketFrameReader m_reader;
    bool m_closing = false;
};

} // namespace vesparo::local
