/*
 * Defines one referral entry made up of optional texts. Its conversions depend on the member order
 * and on the JSON keys, so both have to stay in step with the source file.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One person referred; the date stays the ISO-8601 text received.
struct ReferralHistoryResponse {
    // New members of this type are best added together with their read in fromMap, at the same
    // position.
    std::optional<QString> organizationId{};
    std::optional<QString> organizationName{};
    std::optional<QString> inviteeName{};
    std::optional<QString> dateReferred{};
    std::optional<QString> status{};
    std::optional<QString> note{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"organization_id", &ReferralHistoryResponse::organizationId);
        f.field(u"organization_name", &ReferralHistoryResponse::organizationName);
        f.field(u"invitee_name", &ReferralHistoryResponse::inviteeName);
        f.field(u"date_referred", &ReferralHistoryResponse::dateReferred);
        f.field(u"status", &ReferralHistoryResponse::status);
        f.field(u"note", &ReferralHistoryResponse::note);
    }

    static ReferralHistoryResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Compares member by member; an unset note and an empty note are unequal.
    bool operator==(const ReferralHistoryResponse &) const = default;
};

} // namespace vesparo
