/*
 * Declares the value record for one credit-using report build; the response entry it is made from
 * is only forward-declared, so includers don't need its definition.
 */
#pragma once

#include <QDateTime>
#include <QString>

namespace vesparo {

struct UsageHistoryEntryResponse;

// One report build that used credits.
struct UsageHistoryEntity {
    // Starts as a valid date, the epoch, where a default-constructed QDateTime would be invalid.
    QDateTime date = QDateTime::fromSecsSinceEpoch(0);
    QString user;
    QString caseName;
    QString reportType;
    QString reportName;
    qint64 credits = 0;

    static UsageHistoryEntity fromResponse(const UsageHistoryEntryResponse &response);
    QString toString() const;
    bool operator==(const UsageHistoryEntity &other) const;
};

} // namespace vesparo
