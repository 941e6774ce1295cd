#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <optional>

class QTcpServer;

namespace vesparo::local {

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // as received: path and query, still encoded
    QByteArray rawPath; // the path part of `target`, still encoded
    QByteArray rawQuery;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    QString queryValue(const QString &key) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray reason; // empty: the standard phrase of `status`
    // The status line ends after the code, as a reply over HTTP/2 (which has no reason phrases) reaches a
    // client.
    bool withoutReason = false;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse json(int status, const QByteArray &body);
    static QByteArray standardReason(int status);
};

// What the start of a connection's buffer holds: a request head not yet complete, a complete head with
// the length of its body, or something to refuse with `status`. Pure, so that it can be fed any bytes.
struct RequestHead {
    enum class Outcome { Incomplete, Complete, Refused };
    Outcome outcome = Outcome::Incomplete;
    int status = 0;          // Refused: the status to answer with
    qsizetype headBytes = 0; // Complete: the head's bytes, the blank line included
    qint64 bodyBytes = 0;    // Complete: the body's declared length
    HttpRequest request;     // Complete: everything but the body
};
RequestHead parseRequestHead(QByteArrayView buffer);

// A small HTTP/1.1 server on loopback: keep-alive, Content-Length bodies, reason phrases. The handler may
// answer later (for injected delays) or drop the connection (for injected failures). What it cannot
// read is refused at once and its connection closed: a malformed head or length, or line ends that are
// not CRLF, 400; a chunked body 411 (it wants a length); another transfer coding 501; a body over
// `kMaxBodyBytes` 413; a head over `kMaxHeaderBytes` 431. A head that is not complete within the head
// time-out, or a body that goes without a byte for the body time-out, gets 408 and is closed, so that
// connections trickling bytes or declaring more than they send cannot pile up. A connection's buffer is
// let go as soon as it closes or is refused.
class HttpServer final : public QObject {
    Q_OBJECT
public:
    // Far above the largest upload part the client sends.
    static constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kDefaultHeadTimeout{10'000};
    static constexpr std::chrono::milliseconds kDefaultBodyTimeout{10'000};

    class Exchange {
    public:
        void respond(const HttpResponse &response) const;
        void drop() const;

    private:
        friend class HttpServer;
        QPointer<QTcpSocket> socket;
        bool keepAlive = true;
    };
    using Handler = std::function<void(const HttpRequest &, const Exchange &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Listens on 127.0.0.1; port 0 takes a free one. Returns the port, or 0 on failure.
    quint16 listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const;

    // How long a request head may take to arrive in full, from its first byte.
    void setHeadTimeout(std::chrono::milliseconds timeout) { m_headTimeout = timeout; }
    // How long a request body may go without a byte arriving, once its head is in.
    void setBodyTimeout(std::chrono::milliseconds timeout) { m_bodyTimeout = timeout; }

    // A socket whose request is a sound WebSocket handshake is handed over here with the request, its raw
    // head (without the blank line) and the bytes that came after the head. A handshake that is not
    // sound (no key, another version) gets 400.
    using UpgradeHandler =
        std::function<void(QTcpSocket *, const HttpRequest &, const QByteArray &rawHead, QByteArray rest)>;
    void setUpgradeHandler(UpgradeHandler handler) { m_upgrade = std::move(handler); }

private:
    void onReadyRead(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, int status);
    enum class Wait { Nothing, Head, Body };
    void armTimer(QTcpSocket *socket, Wait wait);

    Handler m_handler;
    std::chrono::milliseconds m_headTimeout = kDefaultHeadTimeout;
    std::chrono::milliseconds m_bodyTimeout = kDefaultBodyTimeout;
    UpgradeHandler m_upgrade;
    QTcpServer *m_server;
};

} // namespace vesparo::local
