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
    std::optional<qint64> credits{};

    static UsageHistoryEntryResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UsageHistoryEntryResponse &) const = default;
};

} // namespace vesparo
