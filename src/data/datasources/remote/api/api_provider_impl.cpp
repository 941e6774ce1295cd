/*
 * Connects the gateway to `DioService`: a few private helpers pass a path, a client and a body to
 * the matching HTTP call and hand back the JSON reply. GET and POST have a short form that picks
 * `apiDio`, while PUT and DELETE use that client throughout. Exceptions from the service pass
 * through to whoever awaits.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "core/app_config.h"
#include "data/services/dio_service.h"

namespace vesparo {

ApiSettings ApiSettings::fromConfig(const AppConfig &config)
{
    // The braces fill the members by position, so this order must match their declaration in
    // `ApiSettings`.
    return {config.appMetaUrl(), config.uploadReceiveTimeout()};
}

ApiProviderImpl::ApiProviderImpl(std::shared_ptr<DioService> dio, ApiSettings settings,
                                 std::shared_ptr<Clock> clock)
    : m_dio(std::move(dio))
    , m_settings(std::move(settings))
    , m_clock(std::move(clock))
{
    if (!m_dio)
        throw std::invalid_argument("ApiProviderImpl needs a DioService");
}

ApiProviderImpl::~ApiProviderImpl() = default;

QCoro::Task<QJsonValue> ApiProviderImpl::httpGet(QString path)
{
    // Not a coroutine itself: it returns the other overload's task directly.
    return httpGet(std::move(path), DioClientType::apiDio);
}

// Each request keeps its client alive until it completes, whatever becomes of the gateway meanwhile.
QCoro::Task<QJsonValue> ApiProviderImpl::httpGet(QString path, DioClientType client)
{
    auto dio = m_dio;
    co_return co_await dio->get(std::move(path), client);
}

QCoro::Task<QJsonValue> ApiProviderImpl::httpPost(QString path, JsonValue body)
{
    return httpPost(std::move(path), std::move(body), DioClientType::apiDio);
}

QCoro::Task<QJsonValue> ApiProviderImpl::httpPost(QString path, JsonValue body, DioClientType client)
{
    auto dio = m_dio;
    co_return co_await dio->post(std::move(path), client, std::move(body));
}

QCoro::Task<QJsonValue> ApiProviderImpl::httpPut(QString path, JsonMap body)
{
    auto dio = m_dio;
    co_return co_await dio->put(std::move(path), DioClientType::apiDio, std::move(body));
}

QCoro::Task<QJsonValue> ApiProviderImpl::httpDelete(QString path, std::optional<JsonMap> body)
{
    auto dio = m_dio;
    // An absent body is passed on as nullopt, not as an empty map.
    co_return co_await dio->del(std::move(path), DioClientType::apiDio, std::move(body));
}

} // namespace vesparo
