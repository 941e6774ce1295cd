#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// An organization's plan and credits are kept on its record (teams/team_records.h).
namespace vesparo::local {

struct CheckoutSession {
    QString id;
    QString organizationId;
    QString priceId;
    qint64 quantity = 1;
    QString status = QStringLiteral("open");
};

struct UsageEntry {
    QString organizationId;
    QDateTime date;
    QString user;
    QString caseName;
    QString reportType;
    QString reportName;
    qint64 credits = 0;
};

// The billing's share of the service's data.
struct BillingData {
    QList<CheckoutSession> checkoutSessions;
    QList<UsageEntry> usage;
};

} // namespace vesparo::local
