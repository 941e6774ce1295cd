#include "http_server.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vesparo::local {

namespace {
constexpr char kBufferProperty[] = "vesparo_buffer";
constexpr char kRefusedProperty[] = "vesparo_refused";
// The buffer size at which the request under way is complete; its head is not parsed again before.
constexpr char kNeedProperty[] = "vesparo_need";
constexpr char kTimerProperty[] = "vesparo_timer";
constexpr char kTimingHeadProperty[] = "vesparo_timing_head";

// A buffer at least this large, once freed, is handed back to the system: the allocator would otherwise
// keep the memory of bodies that came in and went.
constexpr qsizetype kReleaseToSystemBytes = 1024 * 1024;

// Drops what `socket` buffered of its request.
void releaseBuffer(QTcpSocket *socket)
{
    // No copy of the buffer outlives this line, so that clearing the property frees it.
    const qsizetype capacity = socket->property(kBufferProperty).toByteArray().capacity();
    socket->setProperty(kBufferProperty, QVariant());
    socket->setProperty(kNeedProperty, QVariant());
#if defined(__GLIBC__)
    // Freed memory above the allocator's mmap threshold goes back at once; a body's growing buffer is
    // usually below it and stays in the heap until trimmed.
    if (capacity >= kReleaseToSystemBytes)
        malloc_trim(0);
#else
    Q_UNUSED(capacity);
#endif
}

// The body's length as the client declared it: absent is none; anything but plain digits (a sign, a
// fraction, text, two different values) is refused, as it cannot frame the request.
std::optional<qint64> contentLength(const HttpRequest &request)
{
    std::optional<QByteArray> declared;
    for (const auto &[key, value] : request.headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        if (declared && *declared != value)
            return std::nullopt;
        declared = value;
    }
    if (!declared)
        return 0;
    if (declared->isEmpty() || declared->size() > 18)
        return std::nullopt;
    for (const char c : *declared) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return declared->toLongLong();
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Spaces and tabs around a header value are not part of it.
QByteArrayView trimmedBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

RequestHead refused(int status)
{
    RequestHead head;
    head.outcome = RequestHead::Outcome::Refused;
    head.status = status;
    return head;
}
} // namespace

RequestHead parseRequestHead(QByteArrayView buffer)
{
    // Every line ends in CRLF: a bare LF would let two readers of the same bytes see different requests.
    const qsizetype end = buffer.indexOf(QByteArrayView("\r\n\r\n"));
    const QByteArrayView head = end < 0 ? buffer : buffer.first(end + 2);
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r'))
            return refused(400);
        if (head[i] == '\r' && i + 1 < head.size() && head[i + 1] != '\n')
            return refused(400);
        if (head[i] == '\0')
            return refused(400);
    }
    if (end < 0)
        return head.size() > HttpServer::kMaxHeaderBytes ? refused(431) : RequestHead{};
    if (end > HttpServer::kMaxHeaderBytes)
        return refused(431);

    RequestHead result;
    HttpRequest &request = result.request;
    qsizetype lineStart = 0;
    bool firstLine = true;
    while (lineStart < head.size()) {
        const qsizetype lineEnd = head.indexOf(QByteArrayView("\r\n"), lineStart);
        const QByteArrayView line = head.sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (firstLine) {
            firstLine = false;
            // method SP target SP version, single spaces.
            const qsizetype a = line.indexOf(' ');
            const qsizetype b = a < 0 ? -1 : line.indexOf(' ', a + 1);
            if (a <= 0 || b <= a + 1 || line.indexOf(' ', b + 1) >= 0)
                return refused(400);
            const QByteArrayView method = line.first(a);
            const QByteArrayView target = line.sliced(a + 1, b - a - 1);
            const QByteArrayView version = line.sliced(b + 1);
            if (!isToken(method) || (version != "HTTP/1.1" && version != "HTTP/1.0"))
                return refused(400);
            for (const char c : target) {
                if (uchar(c) <= 0x20 || uchar(c) >= 0x7F)
                    return refused(400);
            }
            request.method = method.toByteArray();
            request.target = target.toByteArray();
            continue;
        }
        // A name, a colon straight after it, and a value; continued (folded) lines are not read.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon)))
            return refused(400);
        request.headers.append(
            std::pair(line.first(colon).toByteArray(), trimmedBlanks(line.sliced(colon + 1)).toByteArray()));
    }
    if (request.method.isEmpty())
        return refused(400);
    const qsizetype q = request.target.indexOf('?');
    request.rawPath = q < 0 ? request.target : request.target.left(q);
    request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);

    const QByteArray coding = request.header("Transfer-Encoding");
    if (!coding.isEmpty() || std::any_of(request.headers.cbegin(), request.headers.cend(), [](const auto &h) {
            return h.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
        })) {
        // Bodies come with their length here; a chunked one could be sent again with one.
        return refused(coding.trimmed().toLower().endsWith("chunked") ? 411 : 501);
    }
    const std::optional<qint64> length = contentLength(request);
    if (!length)
        return refused(400);
    if (*length > HttpServer::kMaxBodyBytes)
        return refused(413);
    result.outcome = RequestHead::Outcome::Complete;
    result.headBytes = end + 4;
    result.bodyBytes = *length;
    return result;
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpRequest::queryValue(const QString &key) const
{
    return QUrlQuery(QString::fromUtf8(rawQuery)).queryItemValue(key, QUrl::FullyDecoded);
}

HttpResponse HttpResponse::json(int status, const QByteArray &body)
{
    HttpResponse r;
    r.status = status;
    r.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    r.body = body;
    return r;
}

QByteArray HttpResponse::standardReason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

void HttpServer::Exchange::respond(const HttpResponse &response) const
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     (response.withoutReason      ? QByteArray()
                      : response.reason.isEmpty() ? HttpResponse::standardReason(response.status)
                                                  : response.reason) +
                     "\r\n";
    bool hasType = false;
    for (const auto &[key, value] : response.headers) {
        out += key + ": " + value + "\r\n";
        hasType = hasType || key.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType && !response.body.isEmpty())
        out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n" + response.body;
    socket->write(out);
    // Out now rather than at the next write notification: a client that already closed its sending side
    // is seen as gone at the next read, and what is still buffered then is lost.
    socket->flush();
    if (!keepAlive)
        socket->disconnectFromHost();
}

void HttpServer::Exchange::drop() const
{
    if (socket)
        socket->abort();
}

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (auto *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, [socket] {
                releaseBuffer(socket);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    });
}

HttpServer::~HttpServer() = default;

quint16 HttpServer::listen(quint16 port, const QHostAddress &address)
{
    if (!m_server->listen(address, port))
        return 0;
    return m_server->serverPort();
}

quint16 HttpServer::port() const { return m_server->serverPort(); }

void HttpServer::refuse(QTcpSocket *socket, int status)
{
    // What follows a refused request on its connection has no reliable start: it is answered and closed.
    socket->setProperty(kRefusedProperty, true);
    releaseBuffer(socket);
    armTimer(socket, Wait::Nothing);
    Exchange exchange;
    exchange.socket = socket;
    exchange.keepAlive = false;
    exchange.respond(
        HttpResponse::json(status, R"({"detail":")" + HttpResponse::standardReason(status) + "\"}"));
}

void HttpServer::armTimer(QTcpSocket *socket, Wait wait)
{
    auto *timer = socket->property(kTimerProperty).value<QTimer *>();
    if (wait == Wait::Nothing) {
        if (timer)
            timer->stop();
        return;
    }
    if (!timer) {
        timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [this, socket] { refuse(socket, 408); });
        socket->setProperty(kTimerProperty, QVariant::fromValue(timer));
    }
    // A head is timed from its first byte, not from the latest one: a head trickled a byte at a time
    // must not hold its connection for ever. A body is timed from its latest byte, as a large one may
    // take long on its way; one that stops coming lets its connection and its buffer go.
    const bool head = wait == Wait::Head;
    if (head && timer->isActive() && timer->property(kTimingHeadProperty).toBool())
        return;
    timer->setProperty(kTimingHeadProperty, head);
    timer->start(head ? m_headTimeout : m_bodyTimeout);
}

void HttpServer::onReadyRead(QTcpSocket *socket)
{
    // After a refusal whatever still arrives is read and dropped, so that closing does not reset the
    // connection before the client has read the answer.
    if (socket->property(kRefusedProperty).toBool()) {
        socket->readAll();
        return;
    }

    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    // Dropping the property's reference lets a large body grow in place instead of being copied on
    // every read.
    socket->setProperty(kBufferProperty, QVariant());
    buffer += socket->readAll();
    // A large body arrives in many pieces: wait for all of it rather than reading the head each time.
    if (buffer.size() < socket->property(kNeedProperty).toLongLong()) {
        socket->setProperty(kBufferProperty, buffer);
        armTimer(socket, Wait::Body);
        return;
    }
    socket->setProperty(kNeedProperty, QVariant());
    for (;;) {
        const RequestHead head = parseRequestHead(buffer);
        if (head.outcome == RequestHead::Outcome::Refused)
            return refuse(socket, head.status);
        if (head.outcome == RequestHead::Outcome::Incomplete) {
            armTimer(socket, buffer.isEmpty() ? Wait::Nothing : Wait::Head);
            break;
        }
        armTimer(socket, Wait::Nothing);
        HttpRequest request = head.request;
        if (request.header("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0 && m_upgrade) {
            // The handshake must be one a WebSocket can follow: a GET asking for version 13 with a
            // key of 16 bytes.
            const QByteArray key = request.header("Sec-WebSocket-Key");
            const auto decodedKey =
                QByteArray::fromBase64Encoding(key, QByteArray::AbortOnBase64DecodingErrors);
            if (request.method != "GET" || request.header("Sec-WebSocket-Version") != "13" ||
                !request.header("Connection").toLower().contains("upgrade") || !decodedKey ||
                decodedKey.decoded.size() != 16 || head.bodyBytes != 0)
                return refuse(socket, 400);
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            socket->setProperty(kBufferProperty, QVariant());
            const QByteArray rawHead = buffer.left(head.headBytes - 4);
            m_upgrade(socket, request, rawHead, buffer.mid(head.headBytes));
            return;
        }
        if (buffer.size() < head.headBytes + head.bodyBytes) {
            socket->setProperty(kNeedProperty, head.headBytes + head.bodyBytes);
            armTimer(socket, Wait::Body);
            break;
        }
        request.body = buffer.mid(head.headBytes, head.bodyBytes);
        buffer.remove(0, head.headBytes + head.bodyBytes);

        Exchange exchange;
        exchange.socket = socket;
        exchange.keepAlive = request.header("Connection").toLower() != "close";
        m_handler(request, exchange);
        if (socket->property(kRefusedProperty).toBool() || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    // A large body's bytes are let go once it was handled, not kept for the connection's lifetime.
    if (buffer.isEmpty())
        buffer = QByteArray();
    socket->setProperty(kBufferProperty, buffer);
}

} // namespace vesparo::local
