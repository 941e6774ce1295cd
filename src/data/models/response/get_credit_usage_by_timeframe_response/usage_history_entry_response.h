/*
 * Holds one entry of the usage history, with optional fields and the JSON key of each.
 * GetCreditUsageByTimeframeResponse builds its list from these entries through fromMap.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One report build that used credits.
struct UsageHistoryEntryResponse {
    std::optional<QString> date{};
    std::optional<QString> user{};
    std::optional<QString> case_{}; // "case", a keyword here
    std::optional<QString> reportType{};
    std::optional<QString> reportName{};
    // The only number in the entry, held as a 64-bit integer; the other fields are texts, the date
    // included.
    std::optional<qint64> credits{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"date", &UsageHistoryEntryResponse::date);
        f.field(u"user", &UsageHistoryEntryResponse::user);
        f.field(u"case", &UsageHistoryEntryResponse::case_);
        f.field(u"report_type", &UsageHistoryEntryResponse::reportType);
        f.field(u"report_name", &UsageHistoryEntryResponse::reportName);
        f.field(u"credits", &UsageHistoryEntryResponse::credits);
    }

    static UsageHistoryEntryResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UsageHistoryEntryResponse &) const = default;
};

} // namespace vesparo
