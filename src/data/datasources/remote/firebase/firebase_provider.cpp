#include "data/datasources/remote/firebase/firebase_provider.h"

#include "core/app_config.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/firebase/session_events.h"
#include "data/datasources/remote/firebase/session_expired_error.h"
#include "data/services/http_transport.h"
#include "data/services/log_service.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
const QString kAuthInfo = u"AuthInfo"_s;
const QString kNextRefreshTime = u"NextRefreshTime"_s;
constexpr qint64 kRefreshMarginSeconds = 60;
const QString kKeyringUnavailable =
    u"The system keyring is locked or unavailable, so you cannot stay signed in."_s;

// A list, not a braced one: GCC 12 cannot keep an initializer list in a coroutine frame.
const QStringList &sessionKeys()
{
    static const QStringList keys{kAuthInfo, kNextRefreshTime};
    return keys;
}

QString keyQuery(const QString &apiKey)
{
    return u"?key="_s + QString::fromLatin1(QUrl::toPercentEncoding(apiKey));
}

QJsonObject replyObject(const DioResponse &reply)
{
    if (!reply.data.isObject())
        throw JsonTypeError(u"(reply)"_s, "an object", reply.data);
    return reply.data.toObject();
}

// Bodies are built outside the coroutines: GCC 12 cannot keep an initializer list in a coroutine frame.
JsonMap twoKeys(const QString &k1, JsonValue v1, const QString &k2, JsonValue v2)
{
    JsonMap map;
    map.insert(k1, std::move(v1));
    map.insert(k2, std::move(v2));
    return map;
}

FirebaseSignInResponse refreshedSession(const QJsonObject &map);

bool isEmptyReply(const DioResponse &reply) { return reply.data.isNull() || reply.data.isUndefined(); }

// A key the reply must carry, as text.
QString required(const QJsonObject &map, const QString &key)
{
    auto value = json::optString(map, key);
    if (!value)
        throw JsonTypeError(key, "a text", map.value(key));
    return *value;
}

// The refresh reply names its keys in snake case, and all four must be there; a session without a user
// id would send every user-scoped call to "users//".
FirebaseSignInResponse refreshedSession(const QJsonObject &map)
{
    const QString userId = required(map, u"user_id"_s);
    if (userId.isEmpty())
        throw JsonTypeError(u"user_id"_s, "a user id", map.value(u"user_id"_s));
    return {required(map, u"id_token"_s), required(map, u"refresh_token"_s), required(map, u"expires_in"_s),
            userId};
}

// The token's lifetime in whole seconds, between 0 (due at once) and one day. The text comes from the
// wire: a negative or unreadable value makes the token due at once, and a huge one is cut to a day
// rather than overflowing into an empty or absurd expiry.
qint64 lifetimeSeconds(const QString &expiresIn)
{
    bool ok = false;
    const double seconds = expiresIn.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        return 0;
    return seconds >= double(FirebaseProvider::kMaxLifetimeSeconds) ? FirebaseProvider::kMaxLifetimeSeconds
                                                                    : qint64(seconds);
}

// The token service's answers that no later refresh can turn around: the refresh token expired or was
// revoked, or its user was disabled or deleted. Its messages read "CODE" or "CODE : details".
bool isDefinitiveRefusal(const std::exception_ptr &failure)
{
    static const QSet<QString> kCodes{u"TOKEN_EXPIRED"_s, u"INVALID_REFRESH_TOKEN"_s, u"USER_DISABLED"_s,
                                      u"USER_NOT_FOUND"_s, u"MISSING_REFRESH_TOKEN"_s};
    try {
        std::rethrow_exception(failure);
    } catch (const DioException &e) {
        if (!e.isBadRequest() || !e.response()->data.isObject())
            return false;
        const QJsonValue error = e.response()->data.toObject().value(u"error"_s);
        if (!error.isObject())
            return false;
        const QJsonValue message = error.toObject().value(u"message"_s);
        if (!message.isString())
            return false;
        const QString code = message.toString().section(u':', 0, 0).trimmed();
        return kCodes.contains(code);
    } catch (...) {
    }
    return false;
}

// A store that cannot take the session is a failure the user can act on; anything else passes as it is.
[[noreturn]] void rethrowStoreFailure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SecureStoreError &) {
    }
    throw MessageError(kKeyringUnavailable);
}
} // namespace

IdentitySettings IdentitySettings::fromConfig(const AppConfig &config)
{
    return {config.identityToolkitUrl(), config.secureTokenUrl(), config.firebaseApiKey(),
            config.connectTimeout(), config.receiveTimeout()};
}

FirebaseProvider::FirebaseProvider(std::shared_ptr<SecureStorageProvider> storage,
                                   std::shared_ptr<SharedPreferencesProvider> preferences,
                                   std::shared_ptr<LogService> log, IdentitySettings settings,
                                   std::shared_ptr<Clock> clock)
    : m_storage(std::move(storage))
    , m_preferences(std::move(preferences))
    , m_log(std::move(log))
    , m_settings(std::move(settings))
    , m_clock(std::move(clock))
    , m_nam(std::make_unique<QNetworkAccessManager>())
    , m_events(std::make_unique<SessionEvents>())
{
    if (!m_log)
        throw std::invalid_argument("FirebaseProvider needs the log");
}

FirebaseProvider::~FirebaseProvider() = default;

void FirebaseProvider::info(const QString &message) const { m_log->infoLog(message); }

void FirebaseProvider::error(const QString &message, const std::exception_ptr &e) const
{
    m_log->errorLog(message, e);
}

QCoro::Task<> FirebaseProvider::init()
{
    auto self = shared_from_this();
    if (m_preferences && m_preferences->isMarkedSignedOut()) {
        // The last sign-out may have left the session in the store; it is nobody's to load. It is deleted
        // when anything is found (or cannot be read), so that a plain signed-out start costs the keyring no
        // more than its two reads. A locked keyring is left alone: reading it would ask the user to unlock
        // it for nothing, and the delete waits for a start that finds it open.
        const bool locked = co_await m_storage->isLocked();
        if (locked)
            co_return;
        bool found = true;
        try {
            auto authTask = m_storage->getSecret(kAuthInfo);
            auto timeTask = m_storage->getSecret(kNextRefreshTime);
            const auto auth = co_await std::move(authTask);
            const auto time = co_await std::move(timeTask);
            found = auth || time;
        } catch (...) {
        }
        if (!found)
            co_return;
        try {
            auto turn = co_await m_storeQueue.lock();
            co_await clearStoredSession();
        } catch (...) {
            error(u"The session stored before the last sign-out cannot be deleted"_s,
                  std::current_exception());
        }
        co_return;
    }
    std::exception_ptr failure;
    bool outOfReach = false;
    try {
        // One read after the other: on a locked keyring each read of a kept entry asks the user to unlock
        // it. The first asks once; declined, the second is not tried, and accepted, it finds the keyring
        // open.
        const auto auth = co_await m_storage->getSecret(kAuthInfo);
        std::optional<QString> time;
        if (auth)
            time = co_await m_storage->getSecret(kNextRefreshTime);
        if (auth && time) {
            m_authInfo = FirebaseSignInResponse::fromJson(auth->toUtf8());
            m_nextRefreshTime = iso8601::parse(*time);
            // No token lives longer than a day: a time further ahead was written by mistake or the clock
            // went back, and the token is refreshed before it is used.
            if (m_nextRefreshTime && *m_nextRefreshTime > m_clock->now().addSecs(kMaxLifetimeSeconds))
                m_nextRefreshTime.reset();
        }
    } catch (const SecureStoreLockedError &) {
        failure = std::current_exception();
        outOfReach = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;

    m_authInfo.reset();
    m_nextRefreshTime.reset();
    if (outOfReach) {
        // Nobody is signed in for this run, and the session stays stored for a start with the keyring
        // open: it is as good as it was.
        m_storedSessionOutOfReach = true;
        info(u"The keyring stays locked; starting signed out and keeping the stored session: "_s +
             LogService::describe(failure));
        co_return;
    }
    error(u"The stored session cannot be read; starting signed out"_s, failure);
    try {
        auto turn = co_await m_storeQueue.lock();
        co_await clearStoredSession();
    } catch (...) {
        error(u"The stored session cannot be deleted"_s, std::current_exception());
    }
}

QCoro::Task<std::optional<QString>> FirebaseProvider::getAccessToken(bool forceRefresh)
{
    auto self = shared_from_this();
    if (!m_authInfo) {
        // A request sent under the refused session meets its 401 after the session is gone: it fails
        // without a text of its own, since the sign-out already says what happened.
        if (forceRefresh && m_sessionRefused)
            throw SessionExpiredError();
        co_return std::nullopt;
    }
    if (!forceRefresh && m_nextRefreshTime &&
        !(m_clock->now() > m_nextRefreshTime->addSecs(-kRefreshMarginSeconds))) {
        // A copy on purpose: GCC 12 moves from a member named in `co_return`.
        std::optional<QString> held = m_authInfo->idToken;
        co_return held;
    }

    const quint64 generation = m_sessionGeneration;
    DioResponse reply;
    std::exception_ptr failure;
    try {
        reply = co_await identityCall(
            m_settings.secureTokenUrl, u"v1/token"_s,
            twoKeys(u"grant_type"_s, u"refresh_token"_s, u"refresh_token"_s, m_authInfo->refreshToken));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Unreachable, slow or refused for a passing reason: the session stays, the next call tries again.
        if (!isDefinitiveRefusal(failure))
            std::rethrow_exception(failure);
        co_await endRefusedSession(generation);
        throw SessionExpiredError();
    }
    const QDateTime arrived = m_clock->now();
    if (isEmptyReply(reply))
        co_return std::nullopt;
    const QJsonObject map = replyObject(reply);
    const FirebaseSignInResponse session = refreshedSession(map);
    // Signed out (or in as someone else) while the refresh was on its way: the answer belongs to a
    // session that no longer exists and must not bring it back.
    const bool kept = co_await storeSession(session, arrived, generation, false);
    if (!kept) {
        std::optional<QString> held = m_authInfo ? std::optional(m_authInfo->idToken) : std::nullopt;
        co_return held;
    }
    co_return session.idToken;
}

QCoro::Task<QString> FirebaseProvider::sendPhoneVerificationCode(QString phoneNumber)
{
    auto self = shared_from_this();
    const DioResponse reply =
        co_await identityCall(m_settings.identityToolkitUrl, u"v1/accounts:sendVerificationCode"_s,
                              twoKeys(u"phoneNumber"_s, phoneNumber, u"recaptchaToken"_s, u""_s));
    co_return required(replyObject(reply), u"sessionInfo"_s);
}

QCoro::Task<std::optional<FirebaseSignInResponse>>
FirebaseProvider::signInWithPhoneNumberRest(QString smsCode, QString sessionInfo)
{
    auto self = shared_from_this();
    const DioResponse reply =
        co_await identityCall(m_settings.identityToolkitUrl, u"v1/accounts:signInWithPhoneNumber"_s,
                              twoKeys(u"sessionInfo"_s, sessionInfo, u"code"_s, smsCode));
    const QDateTime arrived = m_clock->now();
    if (isEmptyReply(reply))
        co_return std::nullopt;
    const auto session = FirebaseSignInResponse::fromMap(replyObject(reply));
    // Without a user id every user-scoped call would go to "users//": that is no sign-in.
    if (session.localId.trimmed().isEmpty())
        co_return std::nullopt;
    const quint64 generation = ++m_sessionGeneration;
    const bool held = co_await storeSession(session, arrived, generation, true);
    if (!held)
        co_return std::nullopt;
    m_sessionRefused = false;
    co_return session;
}

QCoro::Task<> FirebaseProvider::updateDisplayNameRest(QString displayName)
{
    auto self = shared_from_this();
    const auto token = co_await getAccessToken();
    co_await identityCall(m_settings.identityToolkitUrl, u"v1/accounts:update"_s,
                          twoKeys(u"idToken"_s, token, u"displayName"_s, displayName));
}

QCoro::Task<std::optional<QString>> FirebaseProvider::getCurrentUserMobile()
{
    auto self = shared_from_this();
    const auto token = co_await getAccessToken();
    if (!token)
        co_return std::nullopt;
    const auto claims = decodeJwtClaims(*token);
    if (!claims)
        co_return std::nullopt;
    co_return json::optString(*claims, u"phone_number"_s);
}

QCoro::Task<> FirebaseProvider::logout()
{
    auto self = shared_from_this();
    ++m_sessionGeneration;
    m_authInfo.reset();
    m_nextRefreshTime.reset();
    auto turn = co_await m_storeQueue.lock();
    // Nobody has signed in since a start that could not reach the stored session: that session is not
    // this run's to forget, and a sign-out mark would cost the user the next start with the keyring open.
    if (m_storedSessionOutOfReach) {
        info(u"User logged out; the session in the locked keyring is kept for the next start"_s);
        co_return;
    }
    co_await forgetStoredSession();
    info(u"User logged out"_s);
}

void FirebaseProvider::logEvent(const QString &description) { info(u"logEvent: "_s + description); }

void FirebaseProvider::logPurchase(const QString &description) { info(u"logPurchase: "_s + description); }

QCoro::Task<> FirebaseProvider::storeAndSetUtmParameters(UtmParameters parameters)
{
    auto self = shared_from_this();
    if (!parameters.hasValues()) {
        info(u"No UTM parameters to store"_s);
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await m_preferences->setUtmParameters(parameters);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        info(u"Failed to store and set UTM parameters: "_s + LogService::describe(failure));
        std::rethrow_exception(failure);
    }
    info(u"Stored UTM parameters: "_s + parameters.toString());
}

std::optional<QJsonObject> FirebaseProvider::decodeJwtClaims(const QString &token)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray payload = parts[1].toLatin1();
    while (payload.size() % 4 != 0)
        payload += '=';
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding |
                                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError parseError;
    const auto doc = QJsonDocument::fromJson(*decoded, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QCoro::Task<DioResponse> FirebaseProvider::identityCall(QString base, QString path, JsonMap body)
{
    // A one-off request: no base address, no token, no log lines (its body carries codes and tokens).
    DioRequestOptions options;
    options.method = "POST";
    options.path = base + path + keyQuery(m_settings.apiKey);
    options.body = body.toJson();
    options.setHeader("Content-Type", "application/json");
    options.connectTimeout = m_settings.connectTimeout;
    options.receiveTimeout = m_settings.receiveTimeout;
    co_return co_await HttpTransport::send(m_nam.get(), std::move(options), m_clock);
}

QCoro::Task<bool> FirebaseProvider::storeSession(FirebaseSignInResponse session, QDateTime arrived,
                                                 quint64 generation, bool isNewSession)
{
    auto self = shared_from_this();
    const QDateTime next = arrived.addSecs(lifetimeSeconds(session.expiresIn));
    auto storage = m_storage;
    auto turn = co_await m_storeQueue.lock();
    if (generation != m_sessionGeneration)
        co_return false;
    std::exception_ptr failure;
    try {
        co_await storage->storeSecret(kAuthInfo, QString::fromUtf8(session.toJson()));
        co_await storage->storeSecret(kNextRefreshTime, iso8601::toLocalString(next));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        error(u"The session cannot be stored"_s, failure);
        // Half of a new session must not sign the user in at the next start after this sign-in failed.
        // A refreshed one may stay half written: old and new parts belong to the same user and work.
        if (isNewSession) {
            try {
                co_await clearStoredSession();
            } catch (...) {
                error(u"The half-stored session cannot be deleted"_s, std::current_exception());
            }
        }
        rethrowStoreFailure(failure);
    }
    // A sign-in or sign-out that came in while the store was busy waits for `m_storeQueue` and writes or
    // deletes after this; the session it replaced must not be held.
    if (generation != m_sessionGeneration)
        co_return false;
    // A new session lifts the sign-out mark only once it is stored in full.
    if (isNewSession) {
        if (m_preferences)
            m_preferences->clearSignedOutMark();
        m_storedSessionOutOfReach = false;
    }
    m_authInfo = session;
    m_nextRefreshTime = next;
    co_return true;
}

QCoro::Task<> FirebaseProvider::endRefusedSession(quint64 generation)
{
    auto self = shared_from_this();
    // Another call found the refusal first, or the user signed out or in meanwhile: nothing left to end.
    if (generation != m_sessionGeneration)
        co_return;
    ++m_sessionGeneration;
    m_authInfo.reset();
    m_nextRefreshTime.reset();
    m_sessionRefused = true;
    info(u"The identity service refused the session; signing out"_s);
    try {
        auto turn = co_await m_storeQueue.lock();
        co_await forgetStoredSession();
    } catch (...) {
        error(u"The refused session cannot be deleted"_s, std::current_exception());
    }
    Q_EMIT m_events->sessionExpired();
}

QCoro::Task<> FirebaseProvider::clearStoredSession()
{
    auto storage = m_storage;
    std::exception_ptr failure;
    for (const QString &key : sessionKeys()) {
        try {
            co_await storage->clearSecret(key);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> FirebaseProvider::forgetStoredSession()
{
    auto self = shared_from_this();
    // The mark comes first: should the delete not take, the next start still finds nobody signed in.
    bool marked = false;
    if (m_preferences) {
        try {
            m_preferences->markSignedOut();
            marked = true;
        } catch (...) {
            error(u"The sign-out cannot be noted in the preferences"_s, std::current_exception());
        }
    }
    std::exception_ptr failure;
    try {
        co_await clearStoredSession();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    error(u"The stored session cannot be deleted"_s, failure);
    if (marked)
        throw MessageError(
            u"You are signed out, but the system keyring did not let Vesparo remove your saved "
            u"session. It will not be used to sign you in again."_s);
    throw MessageError(u"You are signed out, but your saved session could not be removed from the system "
                       u"keyring, and Vesparo may sign you in with it when it starts again. Unlock the "
                       u"keyring, then start Vesparo and sign out once more."_s);
}

} // namespace vesparo
