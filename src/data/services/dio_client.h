#pragma once

#include "core/clock.h"
#include "data/services/auth_interceptor.h"
#include "data/services/dio_exception.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;

namespace vesparo {

// One of `DioService`'s clients: a base address, its time-outs and, for the clients that speak for the
// signed-in user, an `AuthInterceptor` of its own (null for the others).
class DioClient {
public:
    DioClient(QNetworkAccessManager *nam, std::shared_ptr<Clock> clock, QString baseUrl,
              std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout,
              std::unique_ptr<AuthInterceptor> interceptor);

    const QString &baseUrl() const { return m_baseUrl; }
    bool isAuthorised() const { return m_interceptor != nullptr; }

    // Sends `options` (its path relative to the base, or absolute) through the interceptor, if any.
    QCoro::Task<DioResponse> fetch(DioRequestOptions options);

private:
    QNetworkAccessManager *m_nam;
    std::shared_ptr<Clock> m_clock;
    QString m_baseUrl;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_receiveTimeout;
    std::unique_ptr<AuthInterceptor> m_interceptor;
};

} // namespace vesparo
