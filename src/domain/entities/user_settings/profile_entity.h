#pragma once

#include "core/json.h"
#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"

namespace vesparo {

// The signed-in user's stored sign-up profile as the settings see it; every field defaults to "".
struct ProfileEntity {
    QString id;
    QString userId;
    QString behalf;
    QString websiteVisitorId;
    QString websiteVisitorIp;
    QString practicing;
    QString practiceArea;
    QString volume;
    QString referrer;
    QString firmName;
    QString userName;
    QString firmRole;
    QString email;
    QString mobile;
    QString goal;
    QString caseFirstName;
    QString caseLastName;

    static ProfileEntity fromPayload(const SignupProfilePayload &payload);
    // Missing or null keys give ""; a present value of another type fails like the wire record.
    static ProfileEntity fromMap(const QJsonObject &map)
    {
        return fromPayload(SignupProfilePayload::fromMap(map));
    }
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ProfileEntity &) const = default;
};

} // namespace vesparo
