#pragma once

#include "app_meta_file.h"
#include "conversations/chat_socket_service.h"
#include "fault_injector.h"
#include "http_server.h"
#include "identity_service.h"
#include "request_journal.h"
#include "store/service_store.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo::local {

// Path parameters of a matched route, decoded, by name.
using PathParams = QHash<QString, QString>;
using RouteHandler = std::function<HttpResponse(const HttpRequest &, const PathParams &)>;
// A route that needs a signed-in caller; it receives the caller's user id.
using AuthedRouteHandler =
    std::function<HttpResponse(const HttpRequest &, const PathParams &, const QString &userId)>;

// The in-memory stand-in of the cloud service. Tests start it in-process on port 0, read the requests
// it received, inject failures and replace the app-meta file; the `vesparo-local-service` program runs
// it with a demo seed. The same controls answer over HTTP under "__test/" (see test_api.h).
class LocalService final : public QObject {
    Q_OBJECT
public:
    explicit LocalService(QObject *parent = nullptr);
    ~LocalService() override;

    // Listens on loopback; returns the port or 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const;
    // How long a request head may take to arrive (see `HttpServer::setHeadTimeout`).
    void setHeadTimeout(std::chrono::milliseconds timeout);
    // How long a request body may go without a byte (see `HttpServer::setBodyTimeout`).
    void setBodyTimeout(std::chrono::milliseconds timeout);
    // "http://127.0.0.1:PORT", what the client's `--service` takes.
    QString rootUrl() const;

    // Adds an endpoint. `pattern` is a path without the leading "/", with "{name}" segments that match
    // one whole segment each; the segment is percent-decoded before it reaches the handler.
    void route(const QByteArray &method, const QString &pattern, RouteHandler handler);
    // The same, answering 401 unless the request carries a valid ID token of this service.
    void routeAuthed(const QByteArray &method, const QString &pattern, AuthedRouteHandler handler);
    // The user id of the request's bearer token, when it is valid.
    std::optional<QString> authenticatedUser(const HttpRequest &request) const;

    // The service's data, empty until seeded. The REST endpoints serve it.
    ServiceStore &store() { return m_store; }
    // Replaces the data with the demo seed, or with a seed file (an error text when it cannot be read),
    // and lets the seed's test numbers sign in with their fixed codes.
    void seedDemo();
    std::optional<QString> loadSeed(const QString &path);
    // The same from a seed in the file's shape.
    std::optional<QString> loadSeed(const QJsonObject &seed);

    IdentityService &identity() { return m_identity; }
    // The chat socket at "/production" on the same port.
    ChatSocketService &chat() { return *m_chat; }
    AppMetaFile &appMeta() { return m_appMeta; }
    FaultInjector &faults() { return m_faults; }
    void injectFault(Fault fault) { m_faults.inject(std::move(fault)); }
    // Sends the replies that faults with `hold` keep waiting, in the order their requests came; returns
    // how many there were.
    int releaseHeld();
    int heldCount() const { return int(m_held.size()); }
    // Every request received so far, except those to the test controls.
    const QList<ReceivedRequest> &receivedRequests() const { return m_journal.requests(); }
    RequestJournal &journal() { return m_journal; }
    const RequestJournal &journal() const { return m_journal; }

    static HttpResponse unauthorized();

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        RouteHandler handler;
    };

    void handle(const HttpRequest &request, const HttpServer::Exchange &exchange);
    HttpResponse dispatch(const HttpRequest &request);
    void syncTestNumbers();

    struct Held {
        HttpServer::Exchange exchange;
        std::optional<HttpResponse> response; // none: the connection is dropped
    };

    std::unique_ptr<HttpServer> m_server;
    QList<Held> m_held;
    QList<Route> m_routes;
    IdentityService m_identity;
    ServiceStore m_store;
    AppMetaFile m_appMeta;
    FaultInjector m_faults;
    RequestJournal m_journal;
    std::unique_ptr<ChatSocketService> m_chat;
};

} // namespace vesparo::local
