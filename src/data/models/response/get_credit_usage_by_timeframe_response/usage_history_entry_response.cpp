/*
 * Converts one usage history entry between a JSON object, the record and a readable text.
 */
#include "data/models/response/get_credit_usage_by_timeframe_response/usage_history_entry_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UsageHistoryEntryResponse UsageHistoryEntryResponse::fromMap(const QJsonObject &map)
{
    // Read row by row, left to right, this must match the declaration order. The first five values
    // are all optional strings, so the compiler would not notice if two of them, say user and
    // case, changed places.
    return {json::optString(map, u"date"_s),        json::optString(map, u"user"_s),
            json::optString(map, u"case"_s),        json::optString(map, u"report_type"_s),
            json::optString(map, u"report_name"_s), json::optInt(map, u"credits"_s)};
}

JsonMap UsageHistoryEntryResponse::toMap() const
{
    return {{u"date"_s, date},
            {u"user"_s, user},
            {u"case"_s, case_},
            {u"report_type"_s, reportType},
            {u"report_name"_s, reportName},
            {u"credits"_s, credits}};
}

QString UsageHistoryEntryResponse::toString() const
{
    return textForm(u"UsageHistoryEntryResponse", {{u"date", textOf(date)},
                                                   {u"user", textOf(user)},
                                                   {u"case", textOf(case_)},
                                                   {u"reportType", textOf(reportType)},
                                                   {u"reportName", textOf(reportName)},
                                                   {u"credits", textOf(credits)}});
}

} // namespace vesparo
