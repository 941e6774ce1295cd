#pragma once

#include "core/async_mutex.h"
#include "core/clock.h"
#include "data/services/dio_exception.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;

namespace vesparo {

class FirebaseProvider;
class LogService;

// Attaches the session's ID token to every request of a client that speaks for the signed-in user,
// and answers a 401 with one forced refresh and one retry. Requests ask for the token one at a time
// and errors are handled one at a time (two separate queues), so a burst of requests with a token due
// for refresh costs one refresh.
class AuthInterceptor {
public:
    // `identity` gives the session's token; `log` hears of failed refreshes.
    AuthInterceptor(QNetworkAccessManager *nam, std::shared_ptr<FirebaseProvider> identity,
                    std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock);

    // The request with "Authorization: Bearer <token>" when someone is signed in. When the token cannot
    // be refreshed, the request fails here and the queue goes on with the next one.
    QCoro::Task<DioRequestOptions> onRequest(DioRequestOptions options);

    // A 401 becomes the retry's reply, or an error carrying `LocalError::refreshTokenError`; any other
    // error comes back unchanged. A retry answered with another failure (402, 404, 500) ends with that
    // answer; a refresh that failed, or a retry that got no answer, ends with the first 401.
    QCoro::Task<DioResponse> onError(DioException error);

private:
    QCoro::Task<std::optional<QString>> accessToken(bool forceRefresh);
    void logError(const QString &message, const std::exception_ptr &error) const;

    QNetworkAccessManager *m_nam;
    std::shared_ptr<FirebaseProvider> m_identity;
    std::shared_ptr<LogService> m_log;
    std::shared_ptr<Clock> m_clock;
    AsyncMutex m_requestQueue;
    AsyncMutex m_errorQueue;
};

} // namespace vesparo
