#include "data/services/auth_interceptor.h"

#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/datasources/remote/firebase/session_expired_error.h"
#include "data/services/http_transport.h"
#include "data/services/log_service.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QByteArray bearer(const QString &token) { return "Bearer " + token.toUtf8(); }
} // namespace

AuthInterceptor::AuthInterceptor(QNetworkAccessManager *nam, std::shared_ptr<FirebaseProvider> identity,
                                 std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock)
    : m_nam(nam)
    , m_identity(std::move(identity))
    , m_log(std::move(log))
    , m_clock(std::move(clock))
{
    if (!m_identity || !m_log)
        throw std::invalid_argument("AuthInterceptor needs the identity client and the log");
}

QCoro::Task<std::optional<QString>> AuthInterceptor::accessToken(bool forceRefresh)
{
    auto identity = m_identity;
    co_return co_await identity->getAccessToken(forceRefresh);
}

void AuthInterceptor::logError(const QString &message, const std::exception_ptr &error) const
{
    m_log->errorLog(message, error);
}

QCoro::Task<DioRequestOptions> AuthInterceptor::onRequest(DioRequestOptions options)
{
    auto turn = co_await m_requestQueue.lock();
    std::optional<QString> token;
    std::exception_ptr failure;
    try {
        token = co_await accessToken(false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logError(u"The token refresh before a request failed"_s, failure);
        // Unreachable or slow: the request fails the same way. Refused or unreadable: it cannot be
        // authorised at all.
        try {
            std::rethrow_exception(failure);
        } catch (const DioException &e) {
            if (!e.response())
                throw DioException(e.type(), std::move(options), std::nullopt, e.error(), e.message());
        } catch (const SessionExpiredError &) {
            throw; // the user is signed out and told once, not once per request
        } catch (...) {
        }
        throw DioException(DioExceptionType::unknown, std::move(options), std::nullopt,
                           LocalError::refreshTokenError);
    }
    if (token && !token->isEmpty())
        options.setHeader("Authorization", bearer(*token));
    co_return options;
}

QCoro::Task<DioResponse> AuthInterceptor::onError(DioException error)
{
    auto turn = co_await m_errorQueue.lock();
    if (!error.isUnauthorized())
        throw error;

    std::exception_ptr failure;
    bool retried = false;
    std::optional<QString> token;
    try {
        token = co_await accessToken(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (!token || token->isEmpty())
            throw DioException(DioExceptionType::unknown, error.requestOptions(), std::nullopt,
                               LocalError::refreshTokenError);
        // The retry keeps the request's own time-outs: a retry that could wait for ever would hang its
        // caller and, through the queue, every later 401 of this client.
        DioRequestOptions retry = error.requestOptions();
        retry.setHeader("Authorization", bearer(*token));
        retry.setHeader("accept", "application/json");
        retried = true;
        try {
            co_return co_await HttpTransport::send(m_nam, std::move(retry), m_clock);
        } catch (...) {
            failure = std::current_exception();
        }
    }

    logError(u"The token refresh and retry after a 401 failed"_s, failure);
    try {
        std::rethrow_exception(failure);
    } catch (const DioException &e) {
        if (e.isUnauthorized())
            throw DioException(DioExceptionType::unknown, e.requestOptions(), std::nullopt,
                               LocalError::refreshTokenError);
        // The retry was answered: that answer (402 for credits, 404 for a record gone) is what the
        // request met, and the first 401 was only the token's age.
        if (retried && e.response())
            throw;
    } catch (const SessionExpiredError &) {
        throw;
    } catch (...) {
    }
    throw error;
}

} // namespace vesparo
