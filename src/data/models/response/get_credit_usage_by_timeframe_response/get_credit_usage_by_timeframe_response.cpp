/*
 * Converts a credit usage report between JSON, the record and a readable text, with its history
 * entries converted by UsageHistoryEntryResponse.
 */
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetCreditUsageByTimeframeResponse GetCreditUsageByTimeframeResponse::fromMap(const QJsonObject &map)
{
    // Positional, in declaration order: two integers, two strings, then the list. Swapping the two
    // totals or the two dates would still compile.
    return {json::optInt(map, u"total_credits_used"_s), json::optInt(map, u"user_credits_used"_s),
            json::optString(map, u"start_date"_s), json::optString(map, u"end_date"_s),
            json::optList<UsageHistoryEntryResponse>(map, u"history"_s, &UsageHistoryEntryResponse::fromMap)
                .value_or(QList<UsageHistoryEntryResponse>())};
}

JsonMap GetCreditUsageByTimeframeResponse::toMap() const
{
    return {{u"total_credits_used"_s, totalCreditsUsed},
            {u"user_credits_used"_s, userCreditsUsed},
            {u"start_date"_s, startDate},
            {u"end_date"_s, endDate},
            {u"history"_s, history}};
}

QString GetCreditUsageByTimeframeResponse::toString() const
{
    return textForm(u"GetCreditUsageByTimeframeResponse", {{u"totalCreditsUsed", textOf(totalCreditsUsed)},
                                                           {u"userCreditsUsed", textOf(userCreditsUsed)},
                                                           {u"startDate", textOf(startDate)},
                                                           {u"endDate", textOf(endDate)},
                                                           {u"history", textOf(history)}});
}

} // namespace vesparo
