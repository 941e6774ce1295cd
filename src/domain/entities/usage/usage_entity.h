#pragma once

#include "domain/entities/usage/usage_history_entity.h"

#include <QList>

namespace vesparo {

struct GetCreditUsageByTimeframeResponse;

// An organization's credit usage over a time frame: what everyone and what the signed-in user spent.
struct UsageEntity {
    qint64 totalCreditsUsed = 0;
    qint64 userCreditsUsed = 0;
    QList<UsageHistoryEntity> history;
    QDateTime startDate = QDateTime::fromSecsSinceEpoch(0);
    QDateTime endDate = QDateTime::fromSecsSinceEpoch(0);

    static UsageEntity fromResponse(const GetCreditUsageByTimeframeResponse &response);
    static UsageEntity empty() { return {}; }
    QString toString() const;
    bool operator==(const UsageEntity &other) const;
};

} // namespace vesparo
