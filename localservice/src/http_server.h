#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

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
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse json(int status, const QByteArray &body);
    static QByteArray standardReason(int status);
};

// A small HTTP/1.1 server on loopback: keep-alive, Content-Length bodies, reason phrases. The handler may
// answer later (for injected delays) or drop the connection (for injected failures). A request whose
// length is missing a number or is negative gets 400, a body over `kMaxBodyBytes` 413 and a header over
// `kMaxHeaderBytes` 431, each closing the connection.
class HttpServer final : public QObject {
    Q_OBJECT
public:
    // Far above the largest upload part the client sends.
    static constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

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

    // A socket that asks to upgrade to a WebSocket is handed over here before any byte is read.
    void setUpgradeHandler(std::function<void(QTcpSocket *)> handler) { m_upgrade = std::move(handler); }

private:
    void onReadyRead(QTcpSocket *socket);

    Handler m_handler;
    std::function<void(QTcpSocket *)> m_upgrade;
    QTcpServer *m_server;
};

} // namespace vesparo::local
