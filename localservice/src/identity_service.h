#pragma once

#include "http_server.h"
#include "jwt.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace vesparo::local {

class LocalService;

struct IdentityUser {
    QString id;
    QString phoneNumber;
    QString displayName;
};

// The identity service's phone sign-in (send code, sign in, update account) and the token service's
// refresh, in their wire shapes. ID tokens are JWTs signed with this instance's own key, carrying
// "user_id", "phone_number" and "exp"; tokens of another instance, expired ones and those issued before
// `expireAllTokens` are refused.
class IdentityService {
public:
    IdentityService();

    void registerRoutes(LocalService &service);

    // A number that always receives `code` (nothing is printed for it).
    void setTestPhoneNumber(const QString &phoneNumber, const QString &code);
    // Where the codes of other numbers go; by default the console.
    void setSmsSink(std::function<void(const QString &phoneNumber, const QString &code)> sink);
    // The code last sent to a number.
    std::optional<QString> lastCode(const QString &phoneNumber) const;

    void setTokenLifetime(std::chrono::seconds lifetime) { m_lifetime = lifetime; }
    std::chrono::seconds tokenLifetime() const { return m_lifetime; }
    // The API key the calls must carry in "?key="; empty accepts any non-empty key.
    void setApiKey(const QString &key) { m_apiKey = key; }

    // The user of a number, created with `id` (or a fresh id) on first use.
    const IdentityUser &ensureUser(const QString &phoneNumber, const QString &id = {});
    std::optional<IdentityUser> userById(const QString &id) const;
    std::optional<IdentityUser> userByPhone(const QString &phoneNumber) const;

    // A signed ID token and a refresh token for the user, as sign-in hands them out.
    QString issueIdToken(const IdentityUser &user);
    QString issueRefreshToken(const IdentityUser &user);
    // The user id of a valid ID token.
    std::optional<QString> verifyIdToken(const QString &token) const;
    // The user id of the request's "Authorization: Bearer" token.
    std::optional<QString> authenticate(const HttpRequest &request) const;
    // Every ID token issued so far stops working now; refresh tokens go on working.
    void expireAllTokens() { ++m_tokenGeneration; }

private:
    struct PendingCode {
        QString phoneNumber;
        QString code;
    };

    std::optional<HttpResponse> checkKey(const HttpRequest &request) const;
    HttpResponse sendVerificationCode(const HttpRequest &request);
    HttpResponse signInWithPhoneNumber(const HttpRequest &request);
    HttpResponse updateAccount(const HttpRequest &request);
    HttpResponse refreshToken(const HttpRequest &request);

    Jwt m_jwt;
    QString m_apiKey;
    std::chrono::seconds m_lifetime{3600};
    int m_tokenGeneration = 0;
    QHash<QString, IdentityUser> m_users; // by id
    QHash<QString, QString> m_userIdByPhone;
    QHash<QString, QString> m_testCodes;     // by phone number
    QHash<QString, QString> m_lastCodes;     // by phone number
    QHash<QString, PendingCode> m_sessions;  // by session info
    QHash<QString, QString> m_refreshTokens; // refresh token -> user id
    std::function<void(const QString &, const QString &)> m_smsSink;
};

} // namespace vesparo::local
