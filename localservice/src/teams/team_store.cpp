/*
 * Creates, renames and deletes teams and manages who belongs to them. Organizations and groups
 * live in separate lists but share one member list, so a membership is matched by kind as well as
 * team id. Changes to a team pass through ownedTeamMember, which throws unless the user is an
 * active owner. Removing a group or a membership also removes the links that lead to it, through
 * the invitation store.
 */
#include "teams/team_store.h"

#include "accounts/account_store.h"
#include "cases/case_store.h"
#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/invitation_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QString notFound(TeamKind kind)
{
    return kind == TeamKind::Organization ? u"Organization not found"_s : u"Group not found"_s;
}

} // namespace

// These words are stored in the links, and InvitationStore::entityName compares against them to
// choose the kind of team.
QString linkEntityType(TeamKind kind) { return kind == TeamKind::Organization ? u"org"_s : u"group"_s; }

// A null name means that the team does not exist, and the checks below rely on this, so a stored
// name must not be null.
QString TeamStore::teamName(TeamKind kind, const QString &teamId) const
{
    if (kind == TeamKind::Organization) {
        const auto *org = findById(data().organizations, teamId);
        return org ? org->name : QString();
    }
    const auto *group = findById(data().groups, teamId);
    return group ? group->name : QString();
}

OrganizationRecord *TeamStore::findOrganization(const QString &organizationId)
{
    return findById(data().organizations, organizationId);
}

bool TeamStore::hasGroup(const QString &groupId) const { return findById(data().groups, groupId); }

// The pointers lead into the member list and hold only until it changes; pending memberships are
// left out.
QList<const MemberRecord *> TeamStore::activeMemberships(const QString &userId, TeamKind kind) const
{
    QList<const MemberRecord *> out;
    for (const auto &m : data().members) {
        if (m.kind == kind && m.userId == userId && m.status == u"active")
            out.append(&m);
    }
    return out;
}

const MemberRecord *TeamStore::membership(const QString &userId, TeamKind kind, const QString &teamId) const
{
    for (const auto &m : data().members) {
        if (m.kind == kind && m.teamId == teamId && m.userId == userId && m.status == u"active")
            return &m;
    }
    return nullptr;
}

// Mostly called for its check alone, with the result ignored. A missing team gives 404 before
// ownership is looked at, anything short of active ownership 403.
MemberRecord &TeamStore::ownedTeamMember(const QString &userId, TeamKind kind, const QString &teamId)
{
    if (teamName(kind, teamId).isNull())
        throw ServiceError(404, notFound(kind));
    for (auto &m : data().members) {
        if (m.kind == kind && m.teamId == teamId && m.userId == userId && m.status == u"active" &&
            m.role == u"owner")
            return m;
    }
    throw ServiceError(403, u"Only the owner may do this"_s);
}

QString TeamStore::upsertTeam(const QString &userId, TeamKind kind, const QString &teamId,
                              const QString &name)
{
    if (name.trimmed().isEmpty())
        throw ServiceError(400, u"A name is required"_s);
    if (!teamId.isEmpty()) {
        // Throws for an unknown team, so the lookups below can use their result without a null
        // check.
        ownedTeamMember(userId, kind, teamId);
        if (kind == TeamKind::Organization)
            findById(data().organizations, teamId)->name = name.trimmed();
        else
            findById(data().groups, teamId)->name = name.trimmed();
        return teamId;
    }
    QString id;
    if (kind == TeamKind::Organization) {
        id = ServiceStore::newId(u"org"_s);
        data().organizations.append({id, name.trimmed()});
    } else {
        id = ServiceStore::newId(u"group"_s);
        data().groups.append({id, name.trimmed()});
    }
    // The creator becomes an active owner at once, with no invitation and no expiry. Without this
    // record nobody would pass the owner check for the new team.
    addMember({ServiceStore::newId(u"member"_s),
               kind,
               id,
               userId,
               service().accounts().user(userId).email,
               u"owner"_s,
               u"active"_s,
               {}});
    return id;
}

void TeamStore::deleteGroup(const QString &userId, const QString &groupId)
{
    // Has to run first, since it needs both the group and the owner's membership, which the next
    // lines remove.
    ownedTeamMember(userId, TeamKind::Group, groupId);
    data().groups.removeIf([&](const auto &g) { return g.id == groupId; });
    data().members.removeIf([&](const auto &m) { return m.kind == TeamKind::Group && m.teamId == groupId; });
    // Case grants and links refer to the group by id and would otherwise outlive it.
    service().cases().dropGroupGrants(groupId);
    service().invitations().dropLinksTo(linkEntityType(TeamKind::Group), groupId);
}

QList<const MemberRecord *> TeamStore::members(const QString &userId, TeamKind kind,
                                               const QString &teamId) const
{
    if (teamName(kind, teamId).isNull())
        throw ServiceError(404, notFound(kind));
    // Only an active member may see the list, but the list itself includes pending members.
    if (!membership(userId, kind, teamId))
        throw ServiceError(403, u"Not a member"_s);
    QList<const MemberRecord *> out;
    for (const auto &m : data().members) {
        if (m.kind == kind && m.teamId == teamId)
            out.append(&m);
    }
    return out;
}

void TeamStore::invite(const QString &userId, TeamKind kind, const QString &teamId, const QStringList &emails)
{
    ownedTeamMember(userId, kind, teamId);
    // This refers to the live list, so members added earlier in the loop count as known. The same
    // address given twice, in upper and lower case, leads to one invitation.
    const auto &members = data().members;
    for (const auto &raw : emails) {
        const QString email = normalEmail(raw);
        if (email.isEmpty())
            continue;
        const auto *invitee = service().accounts().findUserByEmail(email);
        const bool known = std::any_of(members.cbegin(), members.cend(), [&](const auto &m) {
            // Comparing the account as well catches a member whose record carries a different
            // address from the account's present one.
            return m.kind == kind && m.teamId == teamId &&
                   (normalEmail(m.email) == email || (invitee && m.userId == invitee->id));
        });
        if (known)
            continue;
        // An address without an account leaves the user id empty, to be filled in by acquire() or
        // bindInvitationsByEmail(). The invitation expires after 7 days, which is 604800 seconds.
        MemberRecord member{ServiceStore::newId(u"member"_s),
                            kind,
                            teamId,
                            invitee ? invitee->id : QString(),
                            email,
                            u"member"_s,
                            u"pending"_s,
                            QDateTime::currentDateTimeUtc().addSecs(kInvitationLifetimeSecs)};
        // The link comes first because addMember takes the record by move, after which its id
        // could no longer be read.
        service().invitations().addShareLink(userId, linkEntityType(kind), teamId, member.id, email);
        addMember(std::move(member));
    }
}

void TeamStore::removeMember(const QString &userId, TeamKind kind, const QString &teamId,
                             const QString &memberId)
{
    const auto *member = findById(data().members, memberId);
    // An id that belongs to another team is treated as unknown, so owning one team gives no hold
    // on the members of another.
    if (!member || member->kind != kind || member->teamId != teamId)
        throw ServiceError(404, u"Member not found"_s);
    // A pending member without an account has an empty user id, so withdrawing that invitation
    // takes the owner.
    if (member->userId != userId) // anyone may leave; only the owner removes others
        ownedTeamMember(userId, kind, teamId);
    service().invitations().dropLinks(memberId);
    data().members.removeIf([&](const auto &m) { return m.id == memberId; });
}

// Fills in an id only if the record has none, so seeded ids are kept. The returned reference holds
// until the member list changes.
MemberRecord &TeamStore::addMember(MemberRecord member)
{
    if (member.id.isEmpty())
        member.id = ServiceStore::newId(u"member"_s);
    data().members.append(std::move(member));
    return data().members.last();
}

} // namespace vesparo::local
