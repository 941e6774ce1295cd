/*
 * Converts the sign-up profile answer between a JSON object and its struct, and renders it as
 * text; the nested profile is read by `SignupProfilePayload::fromMap`.
 */
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetSignupProfileResponse GetSignupProfileResponse::fromMap(const QJsonObject &map)
{
    // Filled by position, so the order must follow the field declarations: `status` and
    // `profileId` share a type, and swapping them would still compile.
    return {json::optString(map, u"status"_s),
            json::optRecord<SignupProfilePayload>(map, u"profile"_s, &SignupProfilePayload::fromMap),
            json::optString(map, u"profile_id"_s)};
}

JsonMap GetSignupProfileResponse::toMap() const
{
    return {{u"status"_s, status}, {u"profile"_s, profile}, {u"profile_id"_s, profileId}};
}

QString GetSignupProfileResponse::toString() const
{
    return textForm(
        u"GetSignupProfileResponse",
        {{u"status", textOf(status)}, {u"profile", textOf(profile)}, {u"profileId", textOf(profileId)}});
}

} // namespace vesparo
