/*
 * Runs the in-process service: takes each HTTP request, lets a planned fault alter its outcome,
 * and otherwise finds a route for it. Control paths go straight to routing; other requests are
 * journalled first, then matched against the faults, then routed, dropped, delayed or held. Faults
 * and the journal work on a decoded path string, while routing splits the raw path itself, and
 * both keep an encoded slash inside its segment. Seeding fills the store and then copies its test
 * accounts into the identity service, so that both know a user by the same id.
 */
#include "local_service.h"

#include "accounts/account_store.h"
#include "rest/rest_api.h"
#include "store/demo_seed.h"
#include "store/seed_loader.h"
#include "test_api.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {
// The path without its leading "/" and its query, each segment decoded on its own. An encoded "/" stays
// "%2F", so that "a%2F..%2Fb" is one segment to faults, the journal and the test controls, as it is to
// the routes, and never reads as "a/../b".
QString decodedPath(const HttpRequest &request)
{
    QByteArray path = request.rawPath;
    if (path.startsWith('/'))
        path.remove(0, 1);
    QStringList segments;
    // Decoding turns both "%2F" and "%2f" into "/", and the replacement writes either back as
    // "%2F", so one spelling reaches the faults and the journal.
    for (const QByteArray &segment : path.split('/'))
        segments << QUrl::fromPercentEncoding(segment).replace(u'/', u"%2F"_s);
    return segments.join(u'/');
}

HttpResponse faultResponse(const Fault &fault)
{
    // A body given by the fault is sent as it stands. Without one, the reply is a small JSON
    // object whose detail is the fault's reason or, failing that, the standard phrase for the
    // status.
    HttpResponse response = HttpResponse::json(
        fault.status,
        fault.body.isEmpty()
            ? R"({"detail":")" +
                  (fault.reason.isEmpty() ? HttpResponse::standardReason(fault.status) : fault.reason) +
                  R"("})"
            : fault.body);
    response.reason = fault.reason;
    response.withoutReason = fault.withoutReason;
    return response;
}

// Plays a fault of the entity tag on a reply that was served as usual (see `Fault::etag`).
void changeEtag(HttpResponse &response, const QByteArray &mode)
{
    // Keeps the value before the headers are removed, since the duplicate, unquoted and fallback
    // cases below build on it. With several ETag headers the last one wins.
    QByteArray tag;
    for (const auto &[name, value] : std::as_const(response.headers)) {
        if (name.compare("ETag", Qt::CaseInsensitive) == 0)
            tag = value;
    }
    // Removes every ETag whatever its letter case, so the branches below decide alone how many the
    // reply carries: none for "missing", two for "duplicate", otherwise one.
    response.headers.removeIf(
        [](const auto &h) { return h.first.compare("ETag", Qt::CaseInsensitive) == 0; });
    using Header = std::pair<QByteArray, QByteArray>;
    if (mode == "missing")
        return;
    if (mode == "duplicate") {
        response.headers.append(Header("ETag", tag));
        response.headers.append(Header("ETag", tag));
    } else if (mode == "unquoted") {
        response.headers.append(Header("ETag", QByteArray(tag).replace('"', "")));
    } else if (mode == "wrong") {
        response.headers.append(Header("ETag", "\"00000000000000000000000000000000\""));
    } else {
        // An unknown mode puts the original value back, leaving a single ETag.
        response.headers.append(Header("ETag", tag));
    }
}
} // namespace

LocalService::LocalService(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<HttpServer>(
          [this](const HttpRequest &request, const HttpServer::Exchange &exchange) {
              handle(request, exchange);
          }))
{
    // The chat service works on the same store and identity objects as the REST routes, so it sees
    // the data and tokens they do.
    m_chat = std::make_unique<ChatSocketService>(m_store, m_identity);
    m_server->setUpgradeHandler(
        [this](QTcpSocket *socket, const HttpRequest &request, const QByteArray &rawHead, QByteArray rest) {
            m_chat->accept(socket, request, rawHead, std::move(rest));
        });
    // Routes are searched from the newest back, so these built-in ones, registered in the
    // constructor, give way to whatever is added afterwards with the same method and path.
    route("GET", u"health"_s, [](const HttpRequest &, const PathParams &) {
        return HttpResponse::json(200, R"({"status":"ok"})");
    });
    m_identity.registerRoutes(*this);
    m_appMeta.registerRoutes(*this);
    TestApi::registerRoutes(*this);
    installRestApi(*this, m_store, [this](const HttpRequest &request) { return authenticatedUser(request); });
}

void LocalService::seedDemo()
{
    vesparo::local::seedDemo(m_store);
    syncTestNumbers();
}

std::optional<QString> LocalService::loadSeed(const QString &path)
{
    // Here failure comes back as a text, while applySeed below reports it by throwing; both
    // overloads turn it into the same optional, where empty means success. The test numbers are
    // synced only after a successful load.
    auto error = loadSeedFile(m_store, path);
    if (!error)
        syncTestNumbers();
    return error;
}

std::optional<QString> LocalService::loadSeed(const QJsonObject &seed)
{
    try {
        applySeed(m_store, seed);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    syncTestNumbers();
    return std::nullopt;
}

void LocalService::syncTestNumbers()
{
    // The identity ids of the seeded accounts must be the store's ids, or their data would not be theirs.
    auto &accounts = m_store.accounts();
    const auto numbers = accounts.testPhoneNumbers();
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        m_identity.setTestPhoneNumber(it.key(), it.value());
        // signIn yields the store's id for the number, and ensureUser takes it as the id to create
        // the identity user with. Creating that user first without an id would give it a fresh one
        // that the store doesn't know.
        m_identity.ensureUser(it.key(), accounts.signIn(it.key()));
    }
}

LocalService::~LocalService() = default;

quint16 LocalService::start(quint16 port) { return m_server->listen(port); }
quint16 LocalService::port() const { return m_server->port(); }
QString LocalService::rootUrl() const { return u"http://127.0.0.1:"_s + QString::number(port()); }

void LocalService::route(const QByteArray &method, const QString &pattern, RouteHandler handler)
{
    m_routes.append(Route{method, pattern.split(u'/'), std::move(handler)});
}

void LocalService::routeAuthed(const QByteArray &method, const QString &pattern, AuthedRouteHandler handler)
{
    // Wraps the handler in an ordinary route, so matching is the same for both kinds. The token is
    // checked on each request rather than at registration, and the handler doesn't run when the
    // check fails.
    route(method, pattern,
          [this, handler = std::move(handler)](const HttpRequest &request, const PathParams &params) {
              const auto userId = m_identity.authenticate(request);
              return userId ? handler(request, params, *userId) : unauthorized();
          });
}

std::optional<QString> LocalService::authenticatedUser(const HttpRequest &request) const
{
    return m_identity.authenticate(request);
}

void LocalService::setHeadTimeout(std::chrono::milliseconds timeout) { m_server->setHeadTimeout(timeout); }

void LocalService::setBodyTimeout(std::chrono::milliseconds timeout) { m_server->setBodyTimeout(timeout); }

HttpResponse LocalService::unauthorized()
{
    return HttpResponse::json(401, R"({"detail":"Not authenticated"})");
}

void LocalService::handle(const HttpRequest &request, const HttpServer::Exchange &exchange)
{
    const QString path = decodedPath(request);
    // Must come before the journal and the faults: a control call would otherwise show up among
    // the recorded requests, or use up or suffer the very fault it manages.
    if (TestApi::isControlPath(path)) {
        exchange.respond(dispatch(request));
        return;
    }
    m_journal.record(request, path);
    const auto fault = m_faults.take(request.method, path);
    if (!fault) {
        exchange.respond(dispatch(request));
        return;
    }
    // A dropped request never reaches dispatch, so its handler changes nothing. Hold takes
    // precedence over a delay, and the held entry has no response, which tells releaseHeld() to
    // drop the connection.
    if (fault->drop) {
        if (fault->hold)
            m_held.append({exchange, std::nullopt});
        else if (fault->delayMs > 0)
            QTimer::singleShot(fault->delayMs, this, [exchange] { exchange.drop(); });
        else
            exchange.drop();
        return;
    }
    // A non-zero status replaces the handler altogether. With status 0 the handler runs right now,
    // even if the reply is delayed or held, so its changes are visible to other requests before
    // the client gets its answer.
    HttpResponse response = fault->status != 0 ? faultResponse(*fault) : dispatch(request);
    if (!fault->etag.isEmpty())
        changeEtag(response, fault->etag);
    if (fault->hold)
        m_held.append({exchange, response});
    else if (fault->delayMs > 0)
        QTimer::singleShot(fault->delayMs, this, [exchange, response] { exchange.respond(response); });
    else
        exchange.respond(response);
}

int LocalService::releaseHeld()
{
    // Taken first: a reply may lead straight to another request that is held in its turn.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &h : held) {
        if (h.response)
            h.exchange.respond(*h.response);
        else
            h.exchange.drop();
    }
    // Counts the entries taken above; a request that became held during the loop waits for the
    // next call.
    return int(held.size());
}

HttpResponse LocalService::dispatch(const HttpRequest &request)
{
    QByteArray path = request.rawPath;
    if (path.startsWith('/'))
        path.remove(0, 1);
    // Split before decoding, so that an encoded "/" stays inside its segment.
    const QList<QByteArray> raw = path.split('/');
    bool pathMatched = false;
    // Newest first: a route added later (by a test, say) takes over the path from a built-in one.
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        const auto &r = *it;
        // The number of segments must agree exactly: "health/" splits into two and so doesn't
        // match the one-segment pattern "health".
        if (r.segments.size() != raw.size())
            continue;
        PathParams params;
        bool match = true;
        for (qsizetype i = 0; i < raw.size() && match; ++i) {
            const QString segment = QUrl::fromPercentEncoding(raw[i]);
            const QString &want = r.segments[i];
            // A "{name}" segment accepts any text, even an empty one, and stores it under the name
            // without braces: "{uid}" against "a%2Fb" gives uid = "a/b". Other segments must equal
            // the decoded text, including letter case.
            if (want.startsWith(u'{') && want.endsWith(u'}'))
                params.insert(want.mid(1, want.size() - 2), segment);
            else
                match = want == segment;
        }
        if (!match)
            continue;
        // Remembers that the path exists but goes on searching, since another route may have the
        // same path with the right method. Only when none does is the answer 405; a path that no
        // route matches gives 404.
        pathMatched = true;
        if (r.method == request.method)
            return r.handler(request, params);
    }
    if (pathMatched)
        return HttpResponse::json(405, R"({"detail":"method not allowed"})");
    return HttpResponse::json(404, R"({"detail":"not found"})");
}

} // namespace vesparo::local
