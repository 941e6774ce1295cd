/*
 * Converts the referral history to and from JSON, with ReferralHistoryResponse handling the
 * entries.
 */
#include "data/models/response/get_referral_history_response/get_referral_history_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetReferralHistoryResponse GetReferralHistoryResponse::fromMap(const QJsonObject &map)
{
    // A record with an unset list and one with an empty list remain distinct values for the
    // caller.
    return {json::optList<ReferralHistoryResponse>(map, u"history"_s, &ReferralHistoryResponse::fromMap)};
}

JsonMap GetReferralHistoryResponse::toMap() const { return {{u"history"_s, history}}; }

QString GetReferralHistoryResponse::toString() const
{
    return textForm(u"GetReferralHistoryResponse", {{u"history", textOf(history)}});
}

} // namespace vesparo
