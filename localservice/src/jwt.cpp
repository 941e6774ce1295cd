/*
 * Signs and checks compact HS256 tokens with one key per object. Signing encodes header and
 * claims, joins them with a dot and appends the MAC of that exact text. Checking splits the token
 * again, recomputes the MAC over the first two parts as received, and parses JSON only once the
 * signature matches. Each failure gives the same empty result, so a caller can't tell the causes
 * apart.
 */
#include "jwt.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace vesparo::local {

namespace {
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encode(const QByteArray &bytes) { return bytes.toBase64(kBase64Url); }

std::optional<QByteArray> decode(QByteArray part)
{
    // Restores the padding that encode() leaves out: a 32-byte MAC arrives as 43 characters and
    // gets one "=" to reach 44.
    while (part.size() % 4 != 0)
        part += '=';
    auto result = QByteArray::fromBase64Encoding(part, QByteArray::Base64UrlEncoding |
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// Compares without stopping at the first difference, so that timing says nothing about the signature.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

Jwt::Jwt(QByteArray key)
    : m_key(std::move(key))
{}

QByteArray Jwt::randomKey()
{
    QByteArray key(32, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes, so the 32-byte key takes 8 of them; a key size
    // that isn't a multiple of 4 would leave its tail uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), key.size() / 4);
    return key;
}

QByteArray Jwt::mac(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_key, QCryptographicHash::Sha256);
}

QString Jwt::sign(const QJsonObject &claims) const
{
    const QByteArray header = encode(R"({"alg":"HS256","typ":"JWT"})");
    const QByteArray payload = encode(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    const QByteArray input = header + '.' + payload;
    return QString::fromLatin1(input + '.' + encode(mac(input)));
}

std::optional<QJsonObject> Jwt::verify(const QString &token) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto signature = decode(parts[2]);
    // The MAC covers the encoded text, so the parts must not be decoded and written anew before
    // this comparison.
    if (!signature || !sameBytes(*signature, mac(parts[0] + '.' + parts[1])))
        return std::nullopt;
    const auto header = decode(parts[0]);
    if (!header || QJsonDocument::fromJson(*header).object().value(QLatin1String("alg")).toString() !=
                       QLatin1String("HS256"))
        return std::nullopt;
    const auto payload = decode(parts[1]);
    if (!payload)
        return std::nullopt;
    const auto doc = QJsonDocument::fromJson(*payload);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace vesparo::local
