#pragma once

#include "core/json.h"

namespace vesparo {

// The signed-in session: the identity service's sign-in answer, also its stored form under "AuthInfo".
struct FirebaseSignInResponse {
    QString idToken;
    QString refreshToken;
    QString expiresIn; // seconds, as text
    QString localId;   // the user's id

    // Missing or null keys read as "".
    static FirebaseSignInResponse fromMap(const QJsonObject &map);
    static FirebaseSignInResponse fromJson(const QByteArray &json);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    // Both tokens masked.
    QString toString() const;
    bool operator==(const FirebaseSignInResponse &) const = default;
};

} // namespace vesparo
