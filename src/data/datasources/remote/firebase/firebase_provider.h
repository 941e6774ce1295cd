#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "data/datasources/local/utm_parameters.h"
#include "data/models/response/firebase_sign_in_response/firebase_sign_in_response.h"
#include "data/services/dio_exception.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vesparo {

class LogService;
class SecureStorageProvider;
class SharedPreferencesProvider;

// The signed-in session and the identity service's calls (send code, sign in, update account, token
// refresh), made over plain HTTPS without an SDK. Every repository takes the user id from `authInfo`.
class FirebaseProvider : public std::enable_shared_from_this<FirebaseProvider> {
public:
    FirebaseProvider(std::shared_ptr<SecureStorageProvider> storage,
                     std::shared_ptr<SharedPreferencesProvider> preferences, std::shared_ptr<LogService> log,
                     std::shared_ptr<Clock> clock = Clock::system());
    ~FirebaseProvider();

    // Loads the stored session. A session that cannot be read or parsed is logged and deleted, and the
    // user starts signed out: a damaged store must not keep the program from starting.
    QCoro::Task<> init();

    const std::optional<FirebaseSignInResponse> &authInfo() const { return m_authInfo; }
    const std::optional<QDateTime> &nextRefreshTime() const { return m_nextRefreshTime; }

    // The ID token, refreshed first when forced or within 60 s of its expiry; absent when signed out
    // (then nothing is sent) or when the refresh reply is empty.
    QCoro::Task<std::optional<QString>> getAccessToken(bool forceRefresh = false);
    // Asks for an SMS code; gives the handle that goes with it.
    QCoro::Task<QString> sendPhoneVerificationCode(QString phoneNumber);
    // Exchanges code and handle for a session and stores it; absent when the reply is empty.
    QCoro::Task<std::optional<FirebaseSignInResponse>> signInWithPhoneNumberRest(QString smsCode,
                                                                                 QString sessionInfo);
    QCoro::Task<> updateDisplayNameRest(QString displayName);
    // The "phone_number" claim of the ID token.
    QCoro::Task<std::optional<QString>> getCurrentUserMobile();
    // Forgets the session here and in the store; no server is told.
    QCoro::Task<> logout();

    void logEvent(const QString &description);
    void logPurchase(const QString &description);
    QCoro::Task<> storeAndSetUtmParameters(UtmParameters parameters);

    // The claims of a JWT: the JSON of its middle, Base64url-encoded segment; absent when malformed.
    static std::optional<QJsonObject> decodeJwtClaims(const QString &token);

private:
    QCoro::Task<DioResponse> identityCall(QString address, JsonMap body);
    QCoro::Task<> storeSession(FirebaseSignInResponse session, QDateTime arrived);
    QCoro::Task<> clearStoredSession();
    void info(const QString &message) const;
    void error(const QString &message, const std::exception_ptr &e) const;

    std::shared_ptr<SecureStorageProvider> m_storage;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
    std::shared_ptr<LogService> m_log;
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::optional<FirebaseSignInResponse> m_authInfo;
    std::optional<QDateTime> m_nextRefreshTime;
    // Moves on every sign-in and sign-out, so that a refresh answered after either is not kept.
    quint64 m_sessionGeneration = 0;
};

} // namespace vesparo
