#pragma once

#include "core/json.h"

namespace vesparo {

// The referral code of one organization; meant to be shared.
struct ReferralCodeResponse {
    std::optional<QString> organizationId{};
    std::optional<QString> organizationName{};
    std::optional<QString> code{};

    static ReferralCodeResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReferralCodeResponse &) const = default;
};

} // namespace vesparo
