/*
 * Sends one request with the client's base address and time-outs. With an interceptor, the request
 * first passes through onRequest() and a failed send goes to onError(), whose result or error
 * becomes the call's own; without one, the failure goes straight to the caller.
 */
#include "data/services/dio_client.h"

#include "data/services/http_transport.h"

namespace vesparo {

DioClient::DioClient(QNetworkAccessManager *nam, std::shared_ptr<Clock> clock, QString baseUrl,
                     std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout,
                     std::unique_ptr<AuthInterceptor> interceptor)
    : m_nam(nam)
    , m_clock(std::move(clock))
    , m_baseUrl(std::move(baseUrl))
    , m_connectTimeout(connectTimeout)
    , m_receiveTimeout(receiveTimeout)
    , m_interceptor(std::move(interceptor))
{}

QCoro::Task<DioResponse> DioClient::fetch(DioRequestOptions options)
{
    options.baseUrl = m_baseUrl;
    options.connectTimeout = m_connectTimeout;
    options.receiveTimeout = m_receiveTimeout;
    if (m_interceptor)
        options = co_await m_interceptor->onRequest(std::move(options));

    // C++ forbids co_await inside a catch block, so the error is copied out and handled after it.
    std::optional<DioException> failure;
    try {
        co_return co_await HttpTransport::send(m_nam, options, m_clock);
    } catch (const DioException &e) {
        if (!m_interceptor)
            throw;
        failure = e;
    }
    co_return co_await m_interceptor->onError(std::move(*failure));
}

} // namespace vesparo
