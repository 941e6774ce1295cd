#pragma once

#include "core/json.h"

namespace vesparo {

struct ReferralCodeResponse;

// The signed-in user's code to share for one organization.
struct ReferralCode {
    QString organizationId;
    QString organizationName;
    QString code;

    static ReferralCode fromResponse(const ReferralCodeResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReferralCode &) const = default;
};

} // namespace vesparo
