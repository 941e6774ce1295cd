#pragma once

#include "http_server.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace vesparo::local {

// Path parameters of a matched route, decoded, by name.
using PathParams = QHash<QString, QString>;
using RouteHandler = std::function<HttpResponse(const HttpRequest &, const PathParams &)>;

// The in-memory stand-in of the cloud service. Tests start it in-process on port 0; the
// `vesparo-local-service` program runs it with a demo seed.
class LocalService final : public QObject {
    Q_OBJECT
public:
    explicit LocalService(QObject *parent = nullptr);
    ~LocalService() override;

    // Listens on loopback; returns the port or 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:PORT", what the client's `--service` takes.
    QString rootUrl() const;

    // Adds an endpoint. `pattern` is a path without the leading "/", with "{name}" segments that match
    // one whole segment each; the segment is percent-decoded before it reaches the handler.
    void route(const QByteArray &method, const QString &pattern, RouteHandler handler);

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        RouteHandler handler;
    };

    void handle(const HttpRequest &request, const HttpServer::Exchange &exchange);
    HttpResponse dispatch(const HttpRequest &request);

    std::unique_ptr<HttpServer> m_server;
    QList<Route> m_routes;
};

} // namespace vesparo::local
