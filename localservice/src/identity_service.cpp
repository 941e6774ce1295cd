/*
 * Signs users in by phone number and keeps accounts, codes, sessions and tokens in this object's
 * tables. Sign-in takes two calls: the first stores a code under a fresh sessionInfo, the second
 * trades the pair for an ID token and a refresh token. An ID token is judged by its claims when it
 * comes back, while a refresh token is only looked up in its table. Each of the four handlers
 * checks the API key before it reads the body.
 */
#include "identity_service.h"

#include "local_service.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {
const QString kProject = u"vesparo-local"_s;

QString randomText(int length)
{
    static const QString alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString out;
    out.reserve(length);
    // The upper bound is exclusive, so the 62 characters are picked by index 0 to 61.
    for (int i = 0; i < length; ++i)
        out += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return out;
}

// The identity service's error shape.
HttpResponse identityError(int status, const QString &message)
{
    // The status text is the same for every error; a client tells them apart by the message.
    const QJsonObject error{
        {u"code"_s, status}, {u"message"_s, message}, {u"status"_s, u"INVALID_ARGUMENT"_s}};
    return HttpResponse::json(status,
                              QJsonDocument(QJsonObject{{u"error"_s, error}}).toJson(QJsonDocument::Compact));
}

// Gives nothing for an empty body, for malformed JSON and for valid JSON that is not an object,
// such as an array.
std::optional<QJsonObject> jsonBody(const HttpRequest &request)
{
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

HttpResponse reply(const QJsonObject &body)
{
    return HttpResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}
} // namespace

// The key is made per instance, so ID tokens signed by one instance are not meant for another. The
// default sink prints codes to the console, and Qt::endl flushes them out at once.
IdentityService::IdentityService()
    : m_jwt(Jwt::randomKey())
    , m_smsSink([](const QString &phone, const QString &code) {
        QTextStream(stdout) << "SMS code for " << phone << ": " << code << Qt::endl;
    })
{}

// The handlers capture this, so the object must outlive the routes it registers.
void IdentityService::registerRoutes(LocalService &service)
{
    service.route("POST", u"identitytoolkit/v1/accounts:sendVerificationCode"_s,
                  [this](const HttpRequest &r, const PathParams &) { return sendVerificationCode(r); });
    service.route("POST", u"identitytoolkit/v1/accounts:signInWithPhoneNumber"_s,
                  [this](const HttpRequest &r, const PathParams &) { return signInWithPhoneNumber(r); });
    service.route("POST", u"identitytoolkit/v1/accounts:update"_s,
                  [this](const HttpRequest &r, const PathParams &) { return updateAccount(r); });
    service.route("POST", u"securetoken/v1/token"_s,
                  [this](const HttpRequest &r, const PathParams &) { return refreshToken(r); });
}

void IdentityService::setTestPhoneNumber(const QString &phoneNumber, const QString &code)
{
    m_testCodes.insert(phoneNumber, code);
}

void IdentityService::setSmsSink(std::function<void(const QString &, const QString &)> sink)
{
    m_smsSink = std::move(sink);
}

std::optional<QString> IdentityService::lastCode(const QString &phoneNumber) const
{
    const auto it = m_lastCodes.constFind(phoneNumber);
    return it == m_lastCodes.cend() ? std::nullopt : std::optional(*it);
}

// The id counts only for a number not seen before; a known number keeps the id it has. A given id
// must not belong to another number, as its record would be overwritten. The result refers into
// m_users, so copy it before adding users.
const IdentityUser &IdentityService::ensureUser(const QString &phoneNumber, const QString &id)
{
    const auto known = m_userIdByPhone.constFind(phoneNumber);
    if (known != m_userIdByPhone.cend())
        return m_users[*known];
    const QString userId = id.isEmpty() ? randomText(28) : id;
    m_userIdByPhone.insert(phoneNumber, userId);
    return m_users[userId] = IdentityUser{userId, phoneNumber, {}};
}

std::optional<IdentityUser> IdentityService::userById(const QString &id) const
{
    const auto it = m_users.constFind(id);
    return it == m_users.cend() ? std::nullopt : std::optional(*it);
}

std::optional<IdentityUser> IdentityService::userByPhone(const QString &phoneNumber) const
{
    const auto id = m_userIdByPhone.constFind(phoneNumber);
    return id == m_userIdByPhone.cend() ? std::nullopt : userById(*id);
}

// One reading of the clock serves all three times, so exp is exactly iat plus the lifetime. The
// gen claim ties the token to the current generation: once m_tokenGeneration changes,
// verifyIdToken refuses it even before it expires.
QString IdentityService::issueIdToken(const IdentityUser &user)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return m_jwt.sign({{u"iss"_s, QString(u"https://securetoken.google.com/"_s + kProject)},
                       {u"aud"_s, kProject},
                       {u"auth_time"_s, now},
                       {u"user_id"_s, user.id},
                       {u"sub"_s, user.id},
                       {u"iat"_s, now},
                       {u"exp"_s, now + m_lifetime.count()},
                       {u"phone_number"_s, user.phoneNumber},
                       {u"gen"_s, m_tokenGeneration}});
}

QString IdentityService::issueRefreshToken(const IdentityUser &user)
{
    QString token = randomText(64);
    m_refreshTokens.insert(token, user.id);
    return token;
}

std::optional<QString> IdentityService::verifyIdToken(const QString &token) const
{
    const auto claims = m_jwt.verify(token);
    if (!claims)
        return std::nullopt;
    // A token is already expired in the second named by exp: issued at 1000 with a lifetime of
    // 3600, it passes at 4599 and fails at 4600.
    if (claims->value(u"exp"_s).toDouble() <= double(QDateTime::currentSecsSinceEpoch()))
        return std::nullopt;
    // A missing gen reads as -1, so it cannot pass for generation 0.
    if (claims->value(u"gen"_s).toInt(-1) != m_tokenGeneration)
        return std::nullopt;
    const QString userId = claims->value(u"user_id"_s).toString();
    // Callers index m_users with the returned id, which would create a blank user if the id were
    // unknown.
    if (userId.isEmpty() || !m_users.contains(userId))
        return std::nullopt;
    return userId;
}

std::optional<QString> IdentityService::authenticate(const HttpRequest &request) const
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    // Skips the seven characters of "Bearer ", whose case and space must match exactly.
    return verifyIdToken(QString::fromLatin1(header.mid(7).trimmed()));
}

// Returns the refusal to send, or nothing when the request may go on. While m_apiKey is empty any
// key will do, but one must still be present.
std::optional<HttpResponse> IdentityService::checkKey(const HttpRequest &request) const
{
    const QString key = request.queryValue(u"key"_s);
    if (key.isEmpty() || (!m_apiKey.isEmpty() && key != m_apiKey))
        return identityError(400, u"API key not valid. Please pass a valid API key."_s);
    return std::nullopt;
}

HttpResponse IdentityService::sendVerificationCode(const HttpRequest &request)
{
    if (auto refused = checkKey(request))
        return *refused;
    const auto body = jsonBody(request);
    const QString phone = body ? body->value(u"phoneNumber"_s).toString() : QString();
    // The length includes the plus sign: "+1234567" passes with 8 characters, "+123456" does not.
    if (!phone.startsWith(u'+') || phone.size() < 8)
        return identityError(400, u"INVALID_PHONE_NUMBER : Invalid format."_s);

    QString code = m_testCodes.value(phone);
    // Numbers with a test code skip the sink; an empty test code counts as none.
    if (code.isEmpty()) {
        // The range ends at 999999, so the code has six digits without padding.
        code = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
        if (m_smsSink)
            m_smsSink(phone, code);
    }
    m_lastCodes.insert(phone, code);
    const QString sessionInfo = randomText(48);
    // The code is kept per session, so a second request for the same number leaves the first
    // session usable with its own code, while lastCode reports only the newer one.
    m_sessions.insert(sessionInfo, PendingCode{phone, code});
    return reply({{u"sessionInfo"_s, sessionInfo}});
}

HttpResponse IdentityService::signInWithPhoneNumber(const HttpRequest &request)
{
    if (auto refused = checkKey(request))
        return *refused;
    const auto body = jsonBody(request);
    if (!body)
        return identityError(400, u"INVALID_ARGUMENT"_s);
    const QString sessionInfo = body->value(u"sessionInfo"_s).toString();
    const auto pending = m_sessions.constFind(sessionInfo);
    if (pending == m_sessions.cend())
        return identityError(400, u"INVALID_SESSION_INFO"_s);
    // A wrong code leaves the session in place, so the same sessionInfo can be tried again.
    if (body->value(u"code"_s).toString() != pending->code)
        return identityError(400, u"INVALID_CODE"_s);

    // Copied before the removal, which invalidates the iterator. A session is used up by a
    // successful sign-in.
    const QString phone = pending->phoneNumber;
    m_sessions.remove(sessionInfo);
    // Must be asked before ensureUser, which adds the number and would make every user look known.
    const bool isNew = !m_userIdByPhone.contains(phone);
    const IdentityUser user = ensureUser(phone);
    return reply({{u"idToken"_s, issueIdToken(user)},
                  {u"refreshToken"_s, issueRefreshToken(user)},
                  {u"expiresIn"_s, QString::number(m_lifetime.count())},
                  {u"localId"_s, user.id},
                  {u"isNewUser"_s, isNew},
                  {u"phoneNumber"_s, phone}});
}

HttpResponse IdentityService::updateAccount(const HttpRequest &request)
{
    if (auto refused = checkKey(request))
        return *refused;
    const auto body = jsonBody(request);
    // A body that cannot be read and a token that fails any check end in the same error.
    const auto userId = body ? verifyIdToken(body->value(u"idToken"_s).toString()) : std::nullopt;
    if (!userId)
        return identityError(400, u"INVALID_ID_TOKEN"_s);
    IdentityUser &user = m_users[*userId];
    // An absent displayName keeps the current name; one that is not a string clears it.
    if (body->contains(u"displayName"_s))
        user.displayName = body->value(u"displayName"_s).toString();
    return reply({{u"localId"_s, user.id},
                  {u"displayName"_s, user.displayName},
                  {u"phoneNumber"_s, user.phoneNumber}});
}

// The refresh token is not replaced: the same one goes back to the client and stays in the table
// for the next call. The generation is not looked at, so after it changes a refresh still yields
// an ID token of the new one.
HttpResponse IdentityService::refreshToken(const HttpRequest &request)
{
    if (auto refused = checkKey(request))
        return *refused;
    const auto body = jsonBody(request);
    if (!body || body->value(u"grant_type"_s).toString() != u"refresh_token"_s)
        return identityError(400, u"INVALID_GRANT_TYPE"_s);
    const auto userId = m_refreshTokens.constFind(body->value(u"refresh_token"_s).toString());
    if (userId == m_refreshTokens.cend() || !m_users.contains(*userId))
        return identityError(400, u"INVALID_REFRESH_TOKEN"_s);
    const IdentityUser &user = m_users[*userId];
    return reply({{u"id_token"_s, issueIdToken(user)},
                  {u"refresh_token"_s, body->value(u"refresh_token"_s).toString()},
                  {u"expires_in"_s, QString::number(m_lifetime.count())},
                  {u"token_type"_s, u"Bearer"_s},
                  {u"user_id"_s, user.id},
                  {u"project_id"_s, kProject}});
}

} // namespace vesparo::local
