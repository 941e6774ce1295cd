#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

namespace vesparo::local {

struct UserRecord {
    QString id;
    QString phone;
    QString smsCode; // a fixed code for a configured test number; empty for ordinary numbers
    QString settingsId;
    QString name;
    QString mobileNumber;
    QString email;
    QString plan;
    QString referrer;
    QString websiteVisitorId;
    QString websiteVisitorIp;
    QString status;
    QDateTime created;
    QDateTime updated;
    QJsonObject modules; // the seven switches
    QString profileId;   // the imported sign-up profile, empty until one exists
    // False for a person the identity service signed in during a sign-up, until the sign-up profile is
    // imported: the number does not count as registered before that.
    bool registered = true;
};

// Kept as the JSON object it is on the wire.
struct SignupProfileRecord {
    QString id;
    QJsonObject fields; // the profile's keys, "id" included
};

// A usage event as the client posted it.
struct UsageEvent {
    QString userId;
    QString event;
    QString origin;
    QString path;
    QJsonValue data;
    QDateTime received;
};

// The accounts' share of the service's data.
struct AccountData {
    QList<UserRecord> users;
    QList<SignupProfileRecord> signupProfiles;
    // e-mail verification codes by scope (a user id or a sign-up profile id): address and code
    QHash<QString, std::pair<QString, QString>> emailCodes;
    QList<UsageEvent> usageEvents;
};

} // namespace vesparo::local
