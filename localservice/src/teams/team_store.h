#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

// Organizations and groups and their members. The two kinds of team share every operation; the owner of a
// team renames it, invites and removes members, and any member may leave.
class TeamStore final : public FeatureStore {
public:
    explicit TeamStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    QString teamName(TeamKind kind, const QString &teamId) const; // null when there is no such team
    OrganizationRecord *findOrganization(const QString &organizationId);
    bool hasGroup(const QString &groupId) const;
    QList<const MemberRecord *> activeMemberships(const QString &userId, TeamKind kind) const;
    const MemberRecord *membership(const QString &userId, TeamKind kind, const QString &teamId) const;

    // Creates a team owned by the user when `teamId` is empty, otherwise renames the user's team.
    QString upsertTeam(const QString &userId, TeamKind kind, const QString &teamId, const QString &name);
    void deleteGroup(const QString &userId, const QString &groupId);
    QList<const MemberRecord *> members(const QString &userId, TeamKind kind, const QString &teamId) const;
    void invite(const QString &userId, TeamKind kind, const QString &teamId, const QStringList &emails);
    void removeMember(const QString &userId, TeamKind kind, const QString &teamId, const QString &memberId);
    MemberRecord &addMember(MemberRecord member);

private:
    MemberRecord &ownedTeamMember(const QString &userId, TeamKind kind, const QString &teamId);
};

// The entity type of a team in invitation links: "org" or "group".
QString linkEntityType(TeamKind kind);

} // namespace vesparo::local
