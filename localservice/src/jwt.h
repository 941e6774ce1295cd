#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesparo::local {

// HS256 JSON Web Tokens: header.payload.signature, each part Base64url without padding.
class Jwt {
public:
    explicit Jwt(QByteArray key);

    QString sign(const QJsonObject &claims) const;
    // The claims when the signature is this key's; expiry is the caller's to check.
    std::optional<QJsonObject> verify(const QString &token) const;

    static QByteArray randomKey();

private:
    QByteArray mac(const QByteArray &signingInput) const;
    QByteArray m_key;
};

} // namespace vesparo::local
