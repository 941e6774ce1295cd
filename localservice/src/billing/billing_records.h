#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vesparo::local {

// One subscription of an organization; `status` is "active", "past_due" or "canceled".
struct SubscriptionRecord {
    QString id;
    QString priceId;
    qint64 quantity = 1;
    QString status = QStringLiteral("active");
    QDateTime periodStart;
    QDateTime periodEnd;
};

// An organization's billing, kept by organization id: the credits report creation spends and its
// subscriptions, the newest last.
struct BillingAccount {
    QString id; // the organization's
    qint64 availableCredits = 0;
    qint64 monthlyCredits = 0;
    QList<SubscriptionRecord> subscriptions;
};

struct CheckoutSession {
    QString id;
    QString organizationId;
    QString priceId;
    qint64 quantity = 1;
    QString status = QStringLiteral("open"); // "open", "complete" or "expired"
    QString promoCode;
};

struct UsageEntry {
    QString organizationId;
    QDateTime date;
    QString user;
    QString caseName;
    QString reportType;
    QString reportName;
    qint64 credits = 0;
    // Who spent the credits: the name above is only shown, as it was when the report was built.
    QString userId;
};

// Somebody who signed up with an organization's referral code.
struct ReferralRecord {
    QString organizationId;
    QString inviteeName;
    QDateTime dateReferred;
    QString status;
    QString note;
};

// The billing's share of the service's data.
struct BillingData {
    QHash<QString, BillingAccount> billingAccounts; // by organization id
    QList<CheckoutSession> checkoutSessions;
    QList<UsageEntry> usage;
    QHash<QString, QString> referralCodes; // by organization id
    QList<ReferralRecord> referrals;
};

} // namespace vesparo::local
