#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The plain records the stand-in service keeps in memory. Texts that travel to the client unchanged
// (contact sheets, sign-up profiles, module switches) are kept as the JSON objects they are on the wire.
namespace vesparo::local {

// A refusal of the service: the HTTP status and the text that goes into the reply's "detail".
class ServiceError : public std::runtime_error {
public:
    ServiceError(int status, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_status(status)
        , m_message(message)
    {}
    int status() const { return m_status; }
    const QString &message() const { return m_message; }

private:
    int m_status;
    QString m_message;
};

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
};

struct SignupProfileRecord {
    QString id;
    QJsonObject fields; // the profile's keys, "id" included
};

struct OrganizationRecord {
    QString id;
    QString name;
    qint64 availableCredits = 0;
    qint64 monthlyCredits = 0;
    QString priceId;
    qint64 quantity = 1;
};

struct GroupRecord {
    QString id;
    QString name;
};

enum class TeamKind { Organization, Group };

// A membership of an organization or a group; a pending one is an invitation.
struct MemberRecord {
    QString id;
    TeamKind kind = TeamKind::Organization;
    QString teamId;
    QString userId; // empty while the invited address has no account
    QString email;
    QString role;   // "owner" or "member"
    QString status; // "active" or "pending"
    QDateTime expires;
};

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

// An invitation link: the token resolves to one pending membership or case grant.
struct ShareLink {
    QString token;
    QString inviterId;
    QString entityType; // "org", "group" or "case"
    QString entityId;
    QString inviteId;
    QString email;
};

struct FolderRecord {
    QString id;
    QString name;
    QString ownerId;
    QString parentId; // a folder id, a case id at a case's root, the owner's id at the user's own root
    QString caseId;   // empty in a user's own tree
    QDateTime created;
    QDateTime updated;
    // In a user's own tree, "read" or "none" narrows the owner's access to this folder and all below it.
    QString permission;
};

struct FileRecord {
    QString id;
    QString name;
    QString ownerId;
    QString parentId;
    QString caseId;
    QStringList labels;
    qint64 size = 0;
    QString status = QStringLiteral("ready");
    qint64 pages = 1;
    qint64 tokens = 0;
    QString rawText;
    QDateTime created;
    QDateTime updated;
};

struct UploadRecord {
    QString id;
    QString userId;
    QString filename;
    QString path;
    QMap<qint64, QString> etags; // part number -> entity tag, unquoted
    QMap<qint64, qint64> sizes;
};

struct SectionRecord {
    QString header;
    QString markdown;
    QString status = QStringLiteral("ready");
};

struct ReportRecord {
    QString id;
    QString caseId;
    QString ownerId;
    QString name;
    QString status = QStringLiteral("ready");
    QString workflow;
    QString instruction;
    QStringList fileIds;
    double progress = 1.0;
    qint64 version = 1;
    bool enableRebuild = true;
    bool readOnlyInstruction = false;
    QList<SectionRecord> sections;
    QDateTime created;
};

struct TemplateRecord {
    QString id;
    QString name;
    QString description;
    QString reportType;
    QString accessType; // "public" or "custom"
    QString workflow;
    QString organizationId;
    QString createdBy;
    qint64 credits = 1;
    bool readOnly = true;
    QString instruction;
    QString request;
    QList<SectionRecord> preview;
    QDateTime created;
    QDateTime updated;
};

struct ConversationRecord {
    QString id;
    QString name;
    QString ownerId;
    QString caseId;   // set for a report's conversation
    QString reportId; // set for a report's conversation
    QStringList fileIds;
    QDateTime created;
    QDateTime updated;
    QJsonArray messages; // newest first, as the history is served
};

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

// A usage event as the client posted it.
struct UsageEvent {
    QString userId;
    QString event;
    QString origin;
    QString path;
    QJsonValue data;
    QDateTime received;
};

} // namespace vesparo::local
