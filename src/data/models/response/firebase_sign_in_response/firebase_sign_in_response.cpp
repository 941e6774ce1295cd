/*
 * Reads the session from JSON into plain texts and writes it back as a map or a text.
 */
#include "data/models/response/firebase_sign_in_response/firebase_sign_in_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

FirebaseSignInResponse FirebaseSignInResponse::fromMap(const QJsonObject &map)
{
    // value_or turns a missing text into an empty one, since the members are plain QString:
    // {"localId":"u1"} gives localId "u1" and three empty texts.
    return {json::optString(map, u"idToken"_s).value_or(QString()),
            json::optString(map, u"refreshToken"_s).value_or(QString()),
            json::optString(map, u"expiresIn"_s).value_or(QString()),
            json::optString(map, u"localId"_s).value_or(QString())};
}

FirebaseSignInResponse FirebaseSignInResponse::fromJson(const QByteArray &json)
{
    return fromMap(json::parseObject(json));
}

JsonMap FirebaseSignInResponse::toMap() const
{
    return {{u"idToken"_s, idToken},
            {u"refreshToken"_s, refreshToken},
            {u"expiresIn"_s, expiresIn},
            {u"localId"_s, localId}};
}

QString FirebaseSignInResponse::toString() const
{
    // Prints the mask itself without looking at the token, so an empty token looks the same as a
    // real one.
    return textForm(u"FirebaseSignInResponse", {{u"idToken", kMask.toString()},
                                                {u"refreshToken", kMask.toString()},
                                                {u"expiresIn", expiresIn},
                                                {u"localId", localId}});
}

} // namespace vesparo
