/*
 * Fetches a page image through its own HTTP client and hands back the raw bytes, or nothing on
 * failure.
 */
#include "data/services/http_page_image_source.h"

#include "data/services/dio_client.h"

#include <QNetworkAccessManager>

namespace vesparo {

// The client gets a bare pointer to `m_nam`, which is declared first and therefore built before
// the client and destroyed after it.
HttpPageImageSource::HttpPageImageSource(std::chrono::seconds connectTimeout,
                                         std::chrono::seconds receiveTimeout, std::shared_ptr<Clock> clock)
    : m_nam(std::make_unique<QNetworkAccessManager>())
    , m_client(std::make_unique<DioClient>(m_nam.get(), std::move(clock), QString(), connectTimeout,
                                           receiveTimeout, nullptr))
{}

HttpPageImageSource::~HttpPageImageSource() = default;

QCoro::Task<std::optional<QByteArray>> HttpPageImageSource::fetch(QString url)
{
    std::optional<QByteArray> body;
    try {
        DioRequestOptions options;
        options.path = std::move(url);
        DioResponse response = co_await m_client->fetch(std::move(options));
        body = std::move(response.rawBody);
    } catch (...) {
        // A time-out, a refused status and a lost connection all look the same to the caller: an
        // empty result.
        body.reset();
    }
    co_return body;
}

} // namespace vesparo
