/*
 * Holds the sign-up profile answer as three separate optionals, so one part can be absent without
 * the others, together with its conversions and a field list for visitors.
 */
#pragma once

#include "core/json.h"
#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"

namespace vesparo {

// The answer of the sign-up profile calls and of the user profile read.
struct GetSignupProfileResponse {
    std::optional<QString> status{};
    std::optional<SignupProfilePayload> profile{};
    std::optional<QString> profileId{};

    // Pairs each wire key with a member pointer, so a visitor needs no instance to learn the
    // fields; `profileId` is listed as `profile_id`.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &GetSignupProfileResponse::status);
        f.field(u"profile", &GetSignupProfileResponse::profile);
        f.field(u"profile_id", &GetSignupProfileResponse::profileId);
    }

    static GetSignupProfileResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetSignupProfileResponse &) const = default;
};

} // namespace vesparo
