/*
 * Holds the referral history as one optional list with its conversions.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_referral_history_response/referral_history_response.h"

namespace vesparo {

// The signed-in user's referral history.
struct GetReferralHistoryResponse {
    // Two histories are equal only if their entries match in the same order, since the list
    // comparison is by position.
    std::optional<QList<ReferralHistoryResponse>> history{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"history", &GetReferralHistoryResponse::history);
    }

    static GetReferralHistoryResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReferralHistoryResponse &) const = default;
};

} // namespace vesparo
