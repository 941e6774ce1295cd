#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vesparo::local {

enum class TeamKind { Organization, Group };

struct OrganizationRecord {
    QString id;
    QString name;
};

struct GroupRecord {
    QString id;
    QString name;
};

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

// An invitation link: the token resolves to one pending membership or case grant.
struct ShareLink {
    QString token;
    QString inviterId;
    QString entityType; // "org", "group" or "case"
    QString entityId;
    QString inviteId;
    QString email;
};

// The teams' share of the service's data: organizations, groups, their members and the invitation links.
struct TeamData {
    QList<OrganizationRecord> organizations;
    QList<GroupRecord> groups;
    QList<MemberRecord> members;
    QList<ShareLink> shareLinks;
};

} // namespace vesparo::local
