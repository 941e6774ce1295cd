#include "http_server.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace vesparo::local {

namespace {
constexpr char kBufferProperty[] = "vesparo_buffer";
constexpr char kRefusedProperty[] = "vesparo_refused";
// The buffer size at which the request under way is complete; its head is not parsed again before.
constexpr char kNeedProperty[] = "vesparo_need";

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
} // namespace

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
    case 409:
        return "Conflict";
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
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
        (response.reason.isEmpty() ? HttpResponse::standardReason(response.status) : response.reason) +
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
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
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

void HttpServer::onReadyRead(QTcpSocket *socket)
{
    if (m_upgrade && socket->property(kBufferProperty).isNull()) {
        const QByteArray head = socket->peek(4096);
        if (head.indexOf("\r\n\r\n") >= 0 && head.toLower().contains("upgrade: websocket")) {
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            m_upgrade(socket);
            return;
        }
    }

    // After a refusal whatever still arrives is read and dropped, so that closing does not reset the
    // connection before the client has read the answer.
    if (socket->property(kRefusedProperty).toBool()) {
        socket->readAll();
        return;
    }
    // A request the server cannot or will not read is answered and its connection closed: what follows
    // on it has no reliable start.
    const auto refuse = [socket](int status) {
        socket->setProperty(kRefusedProperty, true);
        socket->setProperty(kBufferProperty, QByteArray());
        Exchange exchange;
        exchange.socket = socket;
        exchange.keepAlive = false;
        exchange.respond(
            HttpResponse::json(status, R"({"detail":")" + HttpResponse::standardReason(status) + "\"}"));
    };

    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    // Dropping the property's reference lets a large body grow in place instead of being copied on
    // every read.
    socket->setProperty(kBufferProperty, QByteArray());
    buffer += socket->readAll();
    // A large body arrives in many pieces: wait for all of it rather than reading the head each time.
    if (buffer.size() < socket->property(kNeedProperty).toLongLong()) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kNeedProperty, QVariant());
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (buffer.size() > kMaxHeaderBytes)
                return refuse(431);
            break;
        }
        if (headerEnd > kMaxHeaderBytes)
            return refuse(431);
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() < 3) {
            socket->abort();
            return;
        }
        HttpRequest request;
        request.method = requestLine[0];
        request.target = requestLine[1];
        const qsizetype q = request.target.indexOf('?');
        request.rawPath = q < 0 ? request.target : request.target.left(q);
        request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append(std::pair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        }
        const std::optional<qint64> length = contentLength(request);
        if (!length)
            return refuse(400);
        if (*length > kMaxBodyBytes)
            return refuse(413);
        if (buffer.size() < headerEnd + 4 + *length) {
            socket->setProperty(kNeedProperty, headerEnd + 4 + *length);
            break;
        }
        request.body = buffer.mid(headerEnd + 4, *length);
        buffer.remove(0, headerEnd + 4 + *length);

        Exchange exchange;
        exchange.socket = socket;
        exchange.keepAlive = request.header("Connection").toLower() != "close";
        m_handler(request, exchange);
    }
    socket->setProperty(kBufferProperty, buffer);
}

} // namespace vesparo::local
