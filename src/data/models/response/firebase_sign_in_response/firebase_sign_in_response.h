#pragma once

#include "core/json.h"

namespace vesparo {

// The signed-in session: the identity service's sign-in answer, also its stored form under "AuthInfo".
struct FirebaseSignInResponse {
    QString idToken;
    QString refreshToken;
    QString expiresIn; // seconds, as text
    QString localId;   // the user's id

    template <typename Fields> static void describe(Fields &f)
    {
        f.secret(u"idToken", &FirebaseSignInResponse::idToken);
        f.secret(u"refreshToken", &FirebaseSignInResponse::refreshToken);
        f.field(u"expiresIn", &FirebaseSignInResponse::expiresIn);
        f.field(u"localId", &FirebaseSignInResponse::localId);
    }

    // Missing or null keys read as "".
    static FirebaseSignInResponse fromMap(const QJsonObject &map);
    static FirebaseSignInResponse fromJson(const QByteArray &json)
    {
        return fromMap(json::parseObject(json));
    }
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    // Both tokens masked.
    QString toString() const;
    bool operator==(const FirebaseSignInResponse &) const = default;
};

} // namespace vesparo
