/*
 * Implements the server's end of a WebSocket: the handshake's answer, the decoding of client
 * frames and the encoding of its own. Socket bytes go into the reader through `feed`, and `next`
 * is then called until it has no message left; text is passed on as a signal, while pings and
 * closes are answered here. A failure in the reader is permanent and makes the connection close
 * with its code. Once `m_closing` is set, no more input is read and no more messages are sent.
 */
#include "web_socket_connection.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

namespace vesparo::local {

namespace {
// Bit 0x8 sets the control frames apart from the data frames; `next` relies on it.
enum Opcode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

constexpr quint16 kProtocolError = 1002;
constexpr quint16 kInvalidData = 1007;
constexpr quint16 kTooBig = 1009;

// The codes a peer may send in a close frame (RFC 6455, 7.4): the defined ones, the registered ones and
// those for applications and private use. Below 1000, the codes never sent (1004-1006, 1015), the rest
// of the reserved range and 5000 and above are not.
bool isValidCloseCode(quint16 code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

// No code at all, or a valid code followed by any reason.
bool isValidClosePayload(QByteArrayView payload)
{
    // The size is tested before two bytes are read, so a single byte is refused. The code has its
    // high byte first: 0x03 0xE8 is 1000.
    if (payload.isEmpty())
        return true;
    return payload.size() >= 2 && isValidCloseCode(quint16((quint8(payload[0]) << 8) | quint8(payload[1])));
}

bool isUtf8(QByteArrayView bytes)
{
    // Without state kept between calls, a character cut off at the end counts as an error instead
    // of waiting for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs only when its result is turned into a string, so the error flag means
    // nothing without this unused variable.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}
} // namespace

QByteArray webSocketAccept(const QByteArray &key)
{
    const QByteArray joined = key + QByteArrayView("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
    return QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toBase64();
}

void WebSocketFrameReader::feed(QByteArrayView bytes)
{
    // After a failure new bytes are dropped, so a peer that keeps sending cannot fill the buffer.
    if (m_failure)
        return;
    // Taken bytes go before new ones are kept, so the buffer holds at most one frame's worth.
    if (m_read > 0) {
        m_buffer.remove(0, m_read);
        m_read = 0;
    }
    m_buffer.append(bytes);
}

// Records the code and frees the buffers. It returns an empty result so that `next` can fail and
// return in one statement.
std::optional<WebSocketFrameReader::Message> WebSocketFrameReader::fail(quint16 code)
{
    m_failure = code;
    m_buffer = QByteArray();
    m_fragments = QByteArray();
    m_read = 0;
    return std::nullopt;
}

// Decodes frames from `m_read` on until a message is complete. A `break` on a partial frame leaves
// `m_read` where it was, so the same header is read again after the next `feed`.
std::optional<WebSocketFrameReader::Message> WebSocketFrameReader::next()
{
    while (!m_failure) {
        const QByteArrayView view = QByteArrayView(m_buffer).sliced(m_read);
        if (view.size() < 2)
            break;
        const auto b0 = quint8(view[0]);
        const auto b1 = quint8(view[1]);
        const bool fin = b0 & 0x80;
        const quint8 opcode = b0 & 0x0F;
        if (b0 & 0x70)
            return fail(kProtocolError);
        // Every frame from a client is masked.
        if (!(b1 & 0x80))
            return fail(kProtocolError);
        qsizetype headerBytes = 2;
        quint64 length = b1 & 0x7F;
        // Lengths up to 125 stand in the second byte itself; 126 announces two more length bytes
        // and 127 eight, high byte first. Bytes 0xFE 0x01 0x00 give 126, then a length of 256.
        if (length == 126) {
            if (view.size() < 4)
                break;
            length = (quint64(quint8(view[2])) << 8) | quint8(view[3]);
            headerBytes = 4;
        } else if (length == 127) {
            if (view.size() < 10)
                break;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | quint8(view[i]);
            // The top bit must be zero; this also keeps the sums below from overflowing and the
            // length within `qsizetype` on 64-bit platforms.
            if (length >> 63)
                return fail(kProtocolError);
            headerBytes = 10;
        }
        const bool control = opcode & 0x8;
        if (control && (!fin || length > 125))
            return fail(kProtocolError);
        if (opcode != Continuation && opcode != Text && opcode != Binary && opcode != Close &&
            opcode != Ping && opcode != Pong)
            return fail(kProtocolError);
        // Judged from the header, before the payload has arrived. With a limit of 1000 and 600
        // bytes collected, a frame of 500 fails at once.
        if (!control && quint64(m_fragments.size()) + length > quint64(m_maxMessageBytes))
            return fail(kTooBig);
        // The 4 is the masking key: five bytes of payload after a short header need 2 + 4 + 5 = 11
        // bytes.
        if (quint64(view.size()) < quint64(headerBytes) + 4 + length)
            break;

        const QByteArrayView mask = view.sliced(headerBytes, 4);
        // A copy, since it is unmasked in place and must outlast the buffer, which may be released
        // below.
        QByteArray payload = view.sliced(headerBytes + 4, qsizetype(length)).toByteArray();
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(payload[i] ^ mask[i % 4]);
        m_read += headerBytes + 4 + qsizetype(length);
        // Once all was taken, the buffer's memory goes with it rather than staying at its largest size.
        if (m_read == m_buffer.size()) {
            m_buffer = QByteArray();
            m_read = 0;
        }

        // Control frames may arrive between the fragments of a message, so they return without
        // touching the fragments collected so far.
        if (control) {
            if (opcode == Close && !isValidClosePayload(payload))
                return fail(kProtocolError);
            const auto kind = opcode == Close  ? Message::Kind::Close
                              : opcode == Ping ? Message::Kind::Ping
                                               : Message::Kind::Pong;
            return Message{kind, payload};
        }
        // `m_fragmentKind` is set while a message is under way: a continuation needs it, and a new
        // text or binary frame must not find it.
        if (opcode == Continuation) {
            if (!m_fragmentKind)
                return fail(kProtocolError);
        } else {
            if (m_fragmentKind)
                return fail(kProtocolError);
            m_fragmentKind = opcode == Text ? Message::Kind::Text : Message::Kind::Binary;
        }
        m_fragments += payload;
        if (!fin)
            continue;
        Message message{*m_fragmentKind, std::exchange(m_fragments, QByteArray())};
        m_fragmentKind.reset();
        // Checked on the joined message, since a fragment may end in the middle of a character.
        if (message.kind == Message::Kind::Text && !isUtf8(message.data))
            return fail(kInvalidData);
        return message;
    }
    return std::nullopt;
}

WebSocketConnection::WebSocketConnection(QTcpSocket *socket, const QByteArray &key, QByteArray rest,
                                         qint64 maxMessageBytes, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_reader(maxMessageBytes)
{
    // The socket now dies with this object; should it go earlier, the `QPointer` becomes null.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &WebSocketConnection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &WebSocketConnection::disconnected);
    // Written before any frame can be, since the client expects this answer first.
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: " +
                  webSocketAccept(key) + "\r\n\r\n");
    m_reader.feed(rest);
    // Frames that came with the handshake are read once whoever took the connection has listened.
    QTimer::singleShot(0, this, &WebSocketConnection::onReadyRead);
}

bool WebSocketConnection::isOpen() const
{
    return m_socket && !m_closing && m_socket->state() == QAbstractSocket::ConnectedState;
}

quint16 WebSocketConnection::localPort() const { return m_socket ? m_socket->localPort() : 0; }

void WebSocketConnection::onReadyRead()
{
    if (!m_socket || m_closing)
        return;
    // On the call from the constructor's timer this may add nothing; the loop then works on the
    // bytes fed there.
    m_reader.feed(m_socket->readAll());
    while (auto message = m_reader.next()) {
        switch (message->kind) {
        case WebSocketFrameReader::Message::Kind::Text:
            Q_EMIT textMessageReceived(QString::fromUtf8(message->data));
            break;
        case WebSocketFrameReader::Message::Kind::Binary:
        case WebSocketFrameReader::Message::Kind::Pong:
            break;
        case WebSocketFrameReader::Message::Kind::Ping:
            send(Pong, message->data);
            break;
        case WebSocketFrameReader::Message::Kind::Close: {
            // The client's code is answered as it came; its reason is not repeated.
            send(Close, QByteArrayView(message->data).first(std::min<qsizetype>(2, message->data.size())));
            // Set after the answer is sent; `disconnectFromHost` still writes out what is pending
            // before it closes.
            m_closing = true;
            m_socket->disconnectFromHost();
            return;
        }
        }
        // A handler may have closed the connection.
        if (!m_socket || m_closing)
            return;
    }
    // Messages ahead of the faulty frame have been delivered by now.
    if (const auto code = m_reader.failure())
        close(*code);
}

// Writes one unfragmented, unmasked frame, as a server must. A payload of 300 bytes gets the
// length bytes 126, 0x01, 0x2C.
void WebSocketConnection::send(quint8 opcode, QByteArrayView payload)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray frame;
    frame.reserve(payload.size() + 10);
    frame.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        frame.append(char(payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        frame.append(char(126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xFF));
    } else {
        frame.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((quint64(payload.size()) >> shift) & 0xFF));
    }
    frame.append(payload);
    m_socket->write(frame);
}

void WebSocketConnection::sendTextMessage(const QString &text)
{
    if (!m_closing)
        send(Text, text.toUtf8());
}

void WebSocketConnection::sendBinaryMessage(const QByteArray &bytes)
{
    if (!m_closing)
        send(Binary, bytes);
}

// The reason is cut to 123 bytes, which with the two of the code makes the 125 a control frame may
// carry. A second call does nothing.
void WebSocketConnection::close(quint16 code, const QString &reason)
{
    if (m_closing || !m_socket)
        return;
    QByteArray payload;
    payload.append(char(code >> 8));
    payload.append(char(code & 0xFF));
    payload.append(reason.toUtf8().left(123));
    send(Close, payload);
    m_closing = true;
    m_socket->disconnectFromHost();
}

void WebSocketConnection::abort()
{
    // Set first, because `abort` can emit `disconnected` before it returns, and handlers should
    // find the connection no longer open.
    m_closing = true;
    if (m_socket)
        m_socket->abort();
}

} // namespace vesparo::local
