/*
 * Defines one referral code together with the organization it belongs to.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// The referral code of one organization; meant to be shared.
struct ReferralCodeResponse {
    // fromMap fills these three members by position, so reordering them means reordering its reads
    // as well.
    std::optional<QString> organizationId{};
    std::optional<QString> organizationName{};
    std::optional<QString> code{};

    // Pairs each JSON key with its member; the keys repeat those in fromMap and toMap.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"organization_id", &ReferralCodeResponse::organizationId);
        f.field(u"organization_name", &ReferralCodeResponse::organizationName);
        f.field(u"code", &ReferralCodeResponse::code);
    }

    static ReferralCodeResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReferralCodeResponse &) const = default;
};

} // namespace vesparo
