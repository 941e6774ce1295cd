/*
 * Converts a credit usage answer and its history rows into entities that can be compared and
 * printed. Dates go through the helpers shared with the subscription entity: a missing one becomes
 * the local epoch, and a malformed one throws. The conversion is all or nothing, so one bad date
 * in a single row fails the whole usage.
 */
#include "domain/entities/usage/usage_entity.h"

#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"
#include "domain/entities/subscription/subscription.h"

using namespace Qt::StringLiterals;

namespace vesparo {

// Values are matched by position, and four neighbouring ones are strings, so their order must
// follow the struct.
UsageHistoryEntity UsageHistoryEntity::fromResponse(const UsageHistoryEntryResponse &r)
{
    return {dateOrEpoch(r.date, "date"),      r.user.value_or(QString()),       r.case_.value_or(QString()),
            r.reportType.value_or(QString()), r.reportName.value_or(QString()), r.credits.value_or(0)};
}

QString UsageHistoryEntity::toString() const
{
    return textForm(u"UsageHistoryEntity", {{u"date", iso8601::toZoneKeepingString(date)},
                                            {u"user", user},
                                            {u"caseName", caseName},
                                            {u"reportType", reportType},
                                            {u"reportName", reportName},
                                            {u"credits", textOf(credits)}});
}

// The date is compared by instant and kind, so a row with the default local epoch differs from one
// holding the epoch in UTC.
bool UsageHistoryEntity::operator==(const UsageHistoryEntity &o) const
{
    return sameDateTime(date, o.date) && user == o.user && caseName == o.caseName &&
           reportType == o.reportType && reportName == o.reportName && credits == o.credits;
}

// Both totals are taken as sent, not summed from the history, so they need not agree with the
// rows.
UsageEntity UsageEntity::fromResponse(const GetCreditUsageByTimeframeResponse &r)
{
    UsageEntity usage;
    usage.totalCreditsUsed = r.totalCreditsUsed.value_or(0);
    usage.userCreditsUsed = r.userCreditsUsed.value_or(0);
    usage.history.reserve(r.history.size());
    // Rows keep the order of the answer; nothing is sorted or merged.
    for (const auto &entry : r.history)
        usage.history.push_back(UsageHistoryEntity::fromResponse(entry));
    usage.startDate = dateOrEpoch(r.startDate, "start_date");
    usage.endDate = dateOrEpoch(r.endDate, "end_date");
    return usage;
}

QString UsageEntity::toString() const
{
    return textForm(u"UsageEntity", {{u"totalCreditsUsed", textOf(totalCreditsUsed)},
                                     {u"userCreditsUsed", textOf(userCreditsUsed)},
                                     {u"history", textOf(history)},
                                     {u"startDate", iso8601::toZoneKeepingString(startDate)},
                                     {u"endDate", iso8601::toZoneKeepingString(endDate)}});
}

// The lists are equal only with the same rows in the same order, each compared by the row's own
// operator==, so the rule on date kinds holds there too.
bool UsageEntity::operator==(const UsageEntity &o) const
{
    return totalCreditsUsed == o.totalCreditsUsed && userCreditsUsed == o.userCreditsUsed &&
           history == o.history && sameDateTime(startDate, o.startDate) && sameDateTime(endDate, o.endDate);
}

} // namespace vesparo
