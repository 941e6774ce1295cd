/*
 * Gives the app's HTTP calls one entry point, with a log line before each request and another
 * after its reply. initDios() builds the clients and must run before the JSON calls, which all go
 * through send() to the chosen client and return the decoded body. uploadData() takes a separate
 * way through the part upload transport, without a client or its interceptor. Failures are passed
 * on as exceptions, and the second log line is then not written.
 */
#include "data/services/dio_service.h"

#include "core/app_config.h"
#include "data/services/dio_client.h"
#include "data/services/http_transport.h"
#include "data/services/log_service.h"
#include "data/services/part_upload_transport.h"
#include "data/services/request_log_format.h"

#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QString afterLine(const QString &verb, const QString &address, const DioResponse &response)
{
    return verb + u' ' + address + u", "_s + QString::number(response.statusCode) + u", response "_s +
           RequestLogFormat::reply(response.rawBody);
}
} // namespace

DioService::DioService(std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock)
    : m_log(std::move(log))
    , m_clock(std::move(clock))
    , m_nam(std::make_unique<QNetworkAccessManager>())
    , m_partUploads(std::make_unique<PartUploadTransport>(m_clock))
{
    if (!m_log)
        throw std::invalid_argument("DioService needs the log");
}

DioService::~DioService() = default;

DioSettings DioSettings::fromConfig(const AppConfig &config)
{
    return {config.mainBaseUrl(), config.secondBaseUrl(), config.connectTimeout(), config.receiveTimeout()};
}

// Fills every client slot that baseUrl() and send() dereference without a check. A second call
// replaces the clients, so it must not happen while a fetch still runs on one of them.
void DioService::initDios(std::shared_ptr<FirebaseProvider> identity, DioSettings settings)
{
    m_settings = std::move(settings);
    const auto connect = std::chrono::milliseconds(m_settings.connectTimeout);
    const auto receive = std::chrono::milliseconds(m_settings.receiveTimeout);
    const auto make = [&](QString base, bool authorised) {
        // Each authorised client gets its own interceptor and so its own queues; only the
        // identity, log, clock and network manager are shared.
        auto interceptor =
            authorised ? std::make_unique<AuthInterceptor>(m_nam.get(), identity, m_log, m_clock) : nullptr;
        return std::make_unique<DioClient>(m_nam.get(), m_clock, std::move(base), connect, receive,
                                           std::move(interceptor));
    };
    m_clients[size_t(DioClientType::apiDio)] = make(m_settings.mainBaseUrl, true);
    m_clients[size_t(DioClientType::apiDioNoJwt)] = make(m_settings.mainBaseUrl, false);
    // There is no base to join, so callers of this client must pass an absolute address.
    m_clients[size_t(DioClientType::externalDioNoJwt)] = make(QString(), false);
    // The parts are joined as they are, so the second base address must end with a slash.
    m_clients[size_t(DioClientType::goApiDio)] = make(m_settings.secondBaseUrl + u"api/v1/"_s, true);
}

QString DioService::baseUrl(DioClientType client) const { return m_clients[size_t(client)]->baseUrl(); }

QCoro::Task<QJsonValue> DioService::get(QString url, DioClientType client)
{
    return send(client, "GET", std::move(url), std::nullopt);
}

QCoro::Task<QJsonValue> DioService::post(QString url, DioClientType client, JsonValue body)
{
    QByteArray json;
    body.write(json);
    return send(client, "POST", std::move(url), json);
}

QCoro::Task<QJsonValue> DioService::put(QString url, DioClientType client, JsonMap body)
{
    return send(client, "PUT", std::move(url), body.toJson());
}

QCoro::Task<QJsonValue> DioService::del(QString url, DioClientType client, std::optional<JsonMap> data)
{
    // Without data the request has neither a body nor a Content-Type header.
    return send(client, "DELETE", std::move(url), data ? std::optional(data->toJson()) : std::nullopt);
}

QCoro::Task<QJsonValue> DioService::send(DioClientType client, QByteArray method, QString url,
                                         std::optional<QByteArray> body)
{
    // Keeps the service alive while the coroutine is suspended, since the log and the client are
    // used through `this`.
    auto self = shared_from_this();
    const QString verb = QString::fromLatin1(method).toLower();
    // Both log lines use this formatted address; the request itself goes out with the unchanged
    // `url`.
    const QString shown = RequestLogFormat::address(url);
    // GET and DELETE lines show "null" even when a query or a body goes out.
    const bool showsBody = body && method != "GET" && method != "DELETE";
    // The line is built only when the log prints it or someone listens.
    m_log->infoLog([&]() -> QString {
        return verb + u' ' + shown + u", params "_s + (showsBody ? RequestLogFormat::body(*body) : u"null"_s);
    });

    DioRequestOptions options;
    options.method = method;
    options.path = url;
    if (body) {
        options.body = *body;
        options.setHeader("Content-Type", "application/json");
    }
    const DioResponse response = co_await m_clients[size_t(client)]->fetch(std::move(options));
    m_log->infoLog([&]() -> QString { return afterLine(verb, shown, response); });
    co_return response.data;
}

// The address must be absolute, since no base is set, and no Authorization header is added here.
// The caller gets the whole reply, including status and headers, not just the decoded body.
QCoro::Task<DioResponse> DioService::uploadData(QString url, QByteArray bytes,
                                                std::chrono::seconds receiveTimeout)
{
    auto self = shared_from_this();
    const QString shown = RequestLogFormat::address(url);
    m_log->infoLog([&]() -> QString { return u"put "_s + shown; });

    DioRequestOptions options;
    options.method = "PUT";
    options.path = url;
    options.body = std::move(bytes);
    options.setHeader("Content-Type", "text/plain");
    // Comes from the settings, so initDios() must have run for the configured value to apply; the
    // receive time-out is the caller's, to suit the size of the upload.
    options.connectTimeout = m_settings.connectTimeout;
    options.receiveTimeout = receiveTimeout;
    DioResponse response = co_await self->m_partUploads->send(std::move(options));
    m_log->infoLog([&]() -> QString { return afterLine(u"put"_s, shown, response); });
    co_return response;
}

} // namespace vesparo
