#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace vesparo::local {

enum class Feature { Document, Report, Contact };

// One access level ("read", "write" or "none") per feature of a case.
struct Access {
    QString document;
    QString report;
    QString contact;

    static Access all(const QString &level) { return {level, level, level}; }
    const QString &of(Feature feature) const;
    bool operator==(const Access &) const = default;
};

// Contact sheets travel to the client unchanged, so they are kept as the JSON objects they are on the wire.
struct CaseRecord {
    QString id;
    QString ownerId;
    QString organizationId;
    QString name;
    QString dateCreated;
    QString dateUpdated;
    QJsonObject contact;
    QJsonObject contactSpouse;
    QSet<QString> leftBy; // users who left a case they held through a group
};

// A grant of one case to a user (by address) or to a group; a pending user grant is an invitation.
struct CaseGrant {
    QString id;
    QString caseId;
    QString groupId; // empty for a user grant
    QString userId;
    QString email;
    Access access;
    bool active = true;
    QDateTime expires;

    bool isGroup() const { return !groupId.isEmpty(); }
};

// A grant of every case of one owner to a group.
struct AllCasesGrant {
    QString id;
    QString ownerId;
    QString groupId;
    Access access;
};

// The signed-in user's own hold on a case: the one permission a case row carries.
struct CasePermission {
    QString id;
    QString type; // "owner", "user" or "group"
    Access access;
};

// The cases' share of the service's data.
struct CaseData {
    QList<CaseRecord> cases;
    QList<CaseGrant> caseGrants;
    QList<AllCasesGrant> allCasesGrants;
};

} // namespace vesparo::local
