#pragma once

#include "core/json.h"

#include <QDateTime>

namespace vesparo {

struct ReferralHistoryResponse;

// One person referred; `status` and `note` are shown as the service words them.
struct ReferralHistory {
    QString organizationId;
    QString organizationName;
    QString inviteeName;
    QDateTime dateReferred = QDateTime::fromSecsSinceEpoch(0);
    QString status;
    QString note;

    // A missing date is the epoch; one that is not ISO-8601 fails the conversion.
    static ReferralHistory fromResponse(const ReferralHistoryResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReferralHistory &other) const;
};

} // namespace vesparo
