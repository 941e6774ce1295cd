#pragma once

#include "core/async_mutex.h"
#include "core/clock.h"
#include "core/json.h"
#include "data/datasources/local/utm_parameters.h"
#include "data/models/response/firebase_sign_in_response/firebase_sign_in_response.h"
#include "data/services/dio_exception.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vesparo {

class AppConfig;
class LogService;
class SecureStorageProvider;
class SessionEvents;
class SharedPreferencesProvider;

// Where the identity calls go, with which client key, and how long they may take.
struct IdentitySettings {
    QString identityToolkitUrl; // ends with "/"; "v1/accounts:…" follows it
    QString secureTokenUrl;     // ends with "/"; "v1/token" follows it
    QString apiKey;
    std::chrono::seconds connectTimeout{};
    std::chrono::seconds receiveTimeout{};

    static IdentitySettings fromConfig(const AppConfig &config);
};

// The signed-in session and the identity service's calls (send code, sign in, update account, token
// refresh), made over plain HTTPS without an SDK. Every repository takes the user id from `authInfo`.
//
// What is held is always what was stored: a session is kept in memory only once the secure store has
// taken it, so a store that fails cannot leave a user signed in for this run only.
class FirebaseProvider final : public std::enable_shared_from_this<FirebaseProvider> {
public:
    // The longest token lifetime taken from a reply; longer ones are cut to it.
    static constexpr qint64 kMaxLifetimeSeconds = 24 * 60 * 60;

    FirebaseProvider(std::shared_ptr<SecureStorageProvider> storage,
                     std::shared_ptr<SharedPreferencesProvider> preferences, std::shared_ptr<LogService> log,
                     IdentitySettings settings, std::shared_ptr<Clock> clock = Clock::system());
    ~FirebaseProvider();
    FirebaseProvider(const FirebaseProvider &) = delete;
    FirebaseProvider &operator=(const FirebaseProvider &) = delete;

    // Loads the stored session. A session that cannot be read or parsed is logged and deleted, and the
    // user starts signed out: a damaged store must not keep the program from starting. After a sign-out
    // whose delete did not take (the store is still marked signed out), nothing is loaded and the delete
    // is tried again.
    QCoro::Task<> init();

    const std::optional<FirebaseSignInResponse> &authInfo() const { return m_authInfo; }
    const std::optional<QDateTime> &nextRefreshTime() const { return m_nextRefreshTime; }

    // The ID token, refreshed first when forced or within 60 s of its expiry; absent when signed out
    // (then nothing is sent) or when the refresh reply is empty. When the identity service refuses the
    // refresh token for good, the session is forgotten and `sessionExpired` raised once (see `events`);
    // this call and every forced one until the next sign-in fail with `SessionExpiredError`. A refresh
    // that cannot reach the service leaves the session as it was.
    QCoro::Task<std::optional<QString>> getAccessToken(bool forceRefresh = false);
    // Asks for an SMS code; gives the handle that goes with it.
    QCoro::Task<QString> sendPhoneVerificationCode(QString phoneNumber);
    // Exchanges code and handle for a session and stores it; absent when the reply is empty or names no
    // user. Fails with a readable text when the secure store cannot take the session.
    QCoro::Task<std::optional<FirebaseSignInResponse>> signInWithPhoneNumberRest(QString smsCode,
                                                                                 QString sessionInfo);
    QCoro::Task<> updateDisplayNameRest(QString displayName);
    // The "phone_number" claim of the ID token.
    QCoro::Task<std::optional<QString>> getCurrentUserMobile();
    // Forgets the session here at once and then in the store; no server is told. The store is first marked
    // signed out (see `SharedPreferencesProvider::markSignedOut`), then both keys are deleted and read
    // back. Fails with a `MessageError` for the user when they cannot be removed; the session is gone
    // from memory all the same.
    QCoro::Task<> logout();

    void logEvent(const QString &description);
    void logPurchase(const QString &description);
    QCoro::Task<> storeAndSetUtmParameters(UtmParameters parameters);

    // The claims of a JWT: the JSON of its middle, Base64url-encoded segment; absent when malformed.
    static std::optional<QJsonObject> decodeJwtClaims(const QString &token);

    // Raises `sessionExpired` once for each session the identity service refuses for good.
    SessionEvents *events() const { return m_events.get(); }

private:
    // `path` follows the identity service's base (`base`); the client key is added here.
    QCoro::Task<DioResponse> identityCall(QString base, QString path, JsonMap body);
    // Stores, then holds. False when a sign-in or sign-out came in between (nothing is held then).
    QCoro::Task<bool> storeSession(FirebaseSignInResponse session, QDateTime arrived, quint64 generation,
                                   bool isNewSession);
    QCoro::Task<> endRefusedSession(quint64 generation);
    // Callers hold `m_storeQueue`. Tries both keys even when the first fails, then passes the first
    // failure on.
    QCoro::Task<> clearStoredSession();
    // Marks the store signed out and deletes the stored session; callers hold `m_storeQueue`. Fails with
    // a `MessageError` for the user when the session stays stored.
    QCoro::Task<> forgetStoredSession();
    void info(const QString &message) const;
    void error(const QString &message, const std::exception_ptr &e) const;

    std::shared_ptr<SecureStorageProvider> m_storage;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
    std::shared_ptr<LogService> m_log;
    IdentitySettings m_settings;
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<SessionEvents> m_events;
    std::optional<FirebaseSignInResponse> m_authInfo;
    std::optional<QDateTime> m_nextRefreshTime;
    // Moves on every sign-in and sign-out, so that a refresh answered after either is not kept.
    quint64 m_sessionGeneration = 0;
    // The last session ended by the identity service's refusal, and nobody has signed in since.
    bool m_sessionRefused = false;
    // Start-up found the keyring locked and left it so (the unlock prompt declined): the stored session
    // is kept for a later start, and nobody has signed in since.
    bool m_storedSessionOutOfReach = false;
    // One write or delete of the stored session at a time, so that a sign-out's delete cannot run between
    // a refresh's two writes.
    AsyncMutex m_storeQueue;
};

} // namespace vesparo
