#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "data/services/dio_exception.h"

#include <QJsonValue>
#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace vesparo {

class AppConfig;
class DioClient;
class PartUploadTransport;
class FirebaseProvider;
class LogService;

// The four clients of `DioService`.
enum class DioClientType {
    apiDio,           // the main interface, with the session token
    apiDioNoJwt,      // the main interface, without it (calls made before sign-in)
    externalDioNoJwt, // absolute addresses, without a token (the app-meta file)
    goApiDio,         // the second interface under "api/v1/", with the session token
};

// The clients' base addresses and time-outs.
struct DioSettings {
    QString mainBaseUrl;   // ends with "/"
    QString secondBaseUrl; // ends with "/"; "api/v1/" follows it
    std::chrono::seconds connectTimeout{};
    std::chrono::seconds receiveTimeout{};

    static DioSettings fromConfig(const AppConfig &config);
};

// The HTTP clients every request of the gateway goes through. Each call writes one log line before the
// request and one after a successful reply, with credentials masked; failures reach the caller as
// `DioException`, unchanged. Addresses are sent as passed: relative to the client's base, or absolute.
class DioService : public std::enable_shared_from_this<DioService> {
public:
    explicit DioService(std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock = Clock::system());
    ~DioService();

    // Builds the four clients from `settings`; those that speak for the user take their token from
    // `identity`. Called once, before the first request.
    void initDios(std::shared_ptr<FirebaseProvider> identity, DioSettings settings);

    // Each returns the reply's decoded body (see `DioResponse::data`).
    QCoro::Task<QJsonValue> get(QString url, DioClientType client);
    // `body` is a map or a list, sent as JSON.
    QCoro::Task<QJsonValue> post(QString url, DioClientType client, JsonValue body);
    QCoro::Task<QJsonValue> put(QString url, DioClientType client, JsonMap body);
    // With `data`, the map goes as the JSON body of the DELETE.
    QCoro::Task<QJsonValue> del(QString url, DioClientType client,
                                std::optional<JsonMap> data = std::nullopt);

    // PUTs raw bytes as "text/plain" to an absolute address on a client of its own: no token, the
    // given receive time-out, connections kept for the next part. Gives the whole reply; the caller
    // reads its headers.
    QCoro::Task<DioResponse> uploadData(QString url, QByteArray bytes, std::chrono::seconds receiveTimeout);

    // For tests: the base address of a client.
    QString baseUrl(DioClientType client) const;

private:
    QCoro::Task<QJsonValue> send(DioClientType client, QByteArray method, QString url,
                                 std::optional<QByteArray> body);

    std::shared_ptr<LogService> m_log;
    std::shared_ptr<Clock> m_clock;
    DioSettings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    // Upload parts go over connections of their own (see `PartUploadTransport`).
    std::unique_ptr<PartUploadTransport> m_partUploads;
    std::array<std::unique_ptr<DioClient>, 4> m_clients;
};

} // namespace vesparo
