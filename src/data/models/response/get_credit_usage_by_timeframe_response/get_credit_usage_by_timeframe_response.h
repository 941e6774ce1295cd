/*
 * Holds credit totals, the bounds of the time frame and the entries behind them, read from and
 * written to JSON. The totals and dates may be absent, while the history is a plain list.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/usage_history_entry_response.h"

namespace vesparo {

// An organization's credit usage over a time frame; an absent history reads as an empty one.
struct GetCreditUsageByTimeframeResponse {
    std::optional<qint64> totalCreditsUsed{};
    std::optional<qint64> userCreditsUsed{};
    // The dates stay as the texts received; nothing here parses them or checks that the start
    // comes before the end.
    std::optional<QString> startDate{};
    std::optional<QString> endDate{};
    // Not optional, unlike the other fields: once read, a missing history can't be told from an
    // empty one.
    QList<UsageHistoryEntryResponse> history{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"total_credits_used", &GetCreditUsageByTimeframeResponse::totalCreditsUsed);
        f.field(u"user_credits_used", &GetCreditUsageByTimeframeResponse::userCreditsUsed);
        f.field(u"start_date", &GetCreditUsageByTimeframeResponse::startDate);
        f.field(u"end_date", &GetCreditUsageByTimeframeResponse::endDate);
        f.field(u"history", &GetCreditUsageByTimeframeResponse::history);
    }

    static GetCreditUsageByTimeframeResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetCreditUsageByTimeframeResponse &) const = default;
};

} // namespace vesparo
