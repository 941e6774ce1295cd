#pragma once

#include "core/clock.h"
#include "domain/sources/page_image_source.h"

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace vesparo {

class DioClient;

// Page images over HTTP. The addresses are absolute and need no token, so they go through a client of
// their own, with the time-outs given by the composition root.
class HttpPageImageSource final : public PageImageSource {
public:
    HttpPageImageSource(std::chrono::seconds connectTimeout, std::chrono::seconds receiveTimeout,
                        std::shared_ptr<Clock> clock = Clock::system());
    ~HttpPageImageSource() override;
    HttpPageImageSource(const HttpPageImageSource &) = delete;
    HttpPageImageSource &operator=(const HttpPageImageSource &) = delete;

    QCoro::Task<std::optional<QByteArray>> fetch(QString url) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<DioClient> m_client;
};

} // namespace vesparo
