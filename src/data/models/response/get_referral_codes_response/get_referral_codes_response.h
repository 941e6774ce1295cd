/*
 * Keeps the referral codes as one optional list with its conversions.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_referral_codes_response/referral_code_response.h"

namespace vesparo {

// The signed-in user's referral codes.
struct GetReferralCodesResponse {
    // Check that the list is set before reading it; a set list can still be empty.
    std::optional<QList<ReferralCodeResponse>> codes{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"codes", &GetReferralCodesResponse::codes);
    }

    static GetReferralCodesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    // The bytes follow whatever keys toMap writes.
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReferralCodesResponse &) const = default;
};

} // namespace vesparo
