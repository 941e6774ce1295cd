/*
 * Lets one set of screens serve both organizations and groups by hiding which of the two is meant
 * behind a TeamKind. Reading goes one way: teamsOf, membersOf, outcomeOf and allCasesPermissionOf
 * copy the matching part of the bloc's state into neutral types. Writing goes the other way:
 * TeamEvents turns a neutral request into the event of its kind for the caller to add. Nothing is
 * kept between calls but the two constant text sets, and a kind other than organization is treated
 * as group throughout.
 */
#include "presentation/home/organizations/team_screen_kind.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

// Each set is built on the first call and lives until the program ends, so callers may keep the
// reference.
const TeamTexts &teamTexts(TeamKind kind)
{
    // Designated initialisers must follow the order in which TeamTexts declares its fields. One
    // left out compiles and simply shows as empty text, so a new field needs a value in both sets.
    static const TeamTexts organization{
        .title = u"Organizations"_s,
        .newButton = u"New Organization"_s,
        .iconName = u"business"_s,
        .emptyTitle = u"No Organizations Yet"_s,
        .emptyText = u"Create your first organization to manage\nyour team and billing together."_s,
        .emptyButton = u"Create Your First Organization"_s,
        .infoQuestion = u"What is an organization?"_s,
        .infoText = u"An organization is a way to manage billing and team members together.\n"
                    u"Organization owners can invite/remove members and manage billing."_s,
        .selectTitle = u"Select an Organization"_s,
        .selectText = u"Choose an organization from the list to view details\nand manage members."_s,
        .notFound = u"Organization not found"_s,
        .createTitle = u"New Organization"_s,
        .createHint = u"Enter organization name"_s,
        .createBlank = u"Please enter an organization name"_s,
        .editTitle = u"Edit Organization"_s,
        .editHint = u"Enter Organization Name"_s,
        .removeQuestion = u"Are you sure you want to remove this person from this organization?"_s,
        .leaveQuestion = u"Are you sure you want to leave this organization?"_s,
    };
    // The wording is not the organization's with one word swapped: a blank group name, for
    // example, is answered with just "Required". Texts therefore cannot be derived from the kind's
    // name.
    static const TeamTexts group{
        .title = u"Groups"_s,
        .newButton = u"New Group"_s,
        .iconName = u"groups"_s,
        .emptyTitle = u"No Groups Yet"_s,
        .emptyText = u"Create your first group to collaborate\nwith team members on cases."_s,
        .emptyButton = u"Create Your First Group"_s,
        .infoQuestion = u"What is a group?"_s,
        .infoText = u"A group is a way to share cases with multiple people at once.\n"
                    u"You can invite anyone to a group — even if they’re from other organizations.\n"
                    u"Groups don’t use credits or affect billing — they’re just for access."_s,
        .selectTitle = u"Select a Group"_s,
        .selectText = u"Choose a group from the list to view details\nand manage members."_s,
        .notFound = u"Group not found"_s,
        .createTitle = u"New Group"_s,
        .createHint = u"Enter Group Name"_s,
        .createBlank = u"Required"_s,
        .editTitle = u"Edit Group"_s,
        .editHint = u"Enter Group Name"_s,
        .removeQuestion = u"Are you sure you want to remove this person from this group?"_s,
        .leaveQuestion = u"Are you sure you want to leave this group?"_s,
    };
    // Returns a reference to a static, so no strings are copied on each lookup.
    return kind == TeamKind::organization ? organization : group;
}

namespace {

// Organizations and groups are separate types with no common base here; the template asks only
// that they have an id, a name and isOwner.
template <typename T> TeamEntry entryOf(const T &team) { return {team.id, team.name, team.isOwner}; }

// The values are matched by position, so their order must follow TeamMemberEntry's fields. The
// membership id and the user id are both strings: swapping them would compile, yet break finding
// the user's own entry and removing members.
template <typename T> TeamMemberEntry memberOf(const T &m)
{
    return {m.id, m.userId, m.name, m.email, m.status, m.role};
}

// The changes the screens of `kind` send (the loads aside).
bool isWriteOf(const UserSettingsEvent &event, TeamKind kind)
{
    // A new event that changes data must be added to its kind's list, or outcomeOf will not report
    // its failure and a screen waiting for an answer gets none from there. The grant events count
    // as group writes because they are sent from a group's page.
    if (kind == TeamKind::organization)
        return std::holds_alternative<CreateOrganizationEvent>(event) ||
               std::holds_alternative<UpdateOrganizationEvent>(event) ||
               std::holds_alternative<InviteToOrganizationEvent>(event) ||
               std::holds_alternative<RemoveFromOrganizationEvent>(event) ||
               std::holds_alternative<LeaveOrganizationEvent>(event);
    return std::holds_alternative<CreateGroupEvent>(event) ||
           std::holds_alternative<UpdateGroupEvent>(event) ||
           std::holds_alternative<DeleteGroupEvent>(event) ||
           std::holds_alternative<InviteToGroupEvent>(event) ||
           std::holds_alternative<RemoveFromGroupEvent>(event) ||
           std::holds_alternative<LeaveGroupEvent>(event) ||
           std::holds_alternative<ShareAllCasesPermissionToGroupEvent>(event) ||
           std::holds_alternative<UnshareAllCasesPermissionFromGroupEvent>(event) ||
           std::holds_alternative<UpdateAllCasesPermissionEvent>(event);
}

} // namespace

// Keeps the order of the state's list and returns copies, so the result stays valid after the
// state is replaced.
QList<TeamEntry> teamsOf(const UserSettingsUpdatedState &state, TeamKind kind)
{
    QList<TeamEntry> out;
    if (kind == TeamKind::organization) {
        for (const auto &o : state.organizations)
            out << entryOf(o);
    } else {
        for (const auto &g : state.groups)
            out << entryOf(g);
    }
    return out;
}

// Tells two cases apart: no value means the state has no entry for this team, while an empty list
// means there is an entry with nobody in it. Callers should not fold one into the other.
std::optional<QList<TeamMemberEntry>> membersOf(const UserSettingsUpdatedState &state, TeamKind kind,
                                                const QString &teamId)
{
    QList<TeamMemberEntry> out;
    if (kind == TeamKind::organization) {
        // constFind looks the team up without inserting an empty entry, which would make an absent
        // team look like one without members.
        const auto it = state.organizationMembers->constFind(teamId);
        if (it == state.organizationMembers->cend())
            return std::nullopt;
        for (const auto &m : *it)
            out << memberOf(m);
    } else {
        const auto it = state.groupMembers->constFind(teamId);
        if (it == state.groupMembers->cend())
            return std::nullopt;
        for (const auto &m : *it)
            out << memberOf(m);
    }
    return out;
}

// Each kind has its own flag, so work on the groups does not put the organization screen into its
// loading state, nor the other way round.
bool isLoadingTeams(const UserSettingsUpdatedState &state, TeamKind kind)
{
    return kind == TeamKind::organization ? state.loadingOrganizationScreen : state.loadingGroupScreen;
}

// Gathers the success flags of one kind. `deleted` is filled for groups alone and keeps its
// default for organizations; createdTeam is set only when the state carries the new team.
TeamOutcome outcomeOf(const UserSettingsUpdatedState &state, TeamKind kind)
{
    TeamOutcome out;
    if (kind == TeamKind::organization) {
        out.created = state.createdOrganizationSuccess;
        if (state.createdOrganization)
            out.createdTeam = entryOf(*state.createdOrganization);
        out.updated = state.updateOrganizationSuccess;
        out.left = state.leaveOrganizationSuccess;
        out.invited = state.inviteToOrganizationSuccess;
    } else {
        out.created = state.createGroupSuccess;
        if (state.createdGroup)
            out.createdTeam = entryOf(*state.createdGroup);
        out.updated = state.updateGroupSuccess;
        out.deleted = state.deleteGroupSuccess;
        out.left = state.leaveGroupSuccess;
        out.invited = state.inviteToGroupSuccess;
    }
    // All three conditions are needed: an error, the event that caused it, and that event being a
    // write of this kind. A failed LoadUserGroupsEvent leaves failedWrite unset, and so does a
    // failed CreateGroupEvent when organizations are asked about.
    if (state.error && state.failedEvent && isWriteOf(*state.failedEvent, kind))
        out.failedWrite = state.failedEvent;
    return out;
}

// Takes the first grant whose group matches and returns a copy, or no value when the group has
// none.
std::optional<GroupPermissionEntity> allCasesPermissionOf(const UserSettingsUpdatedState &state,
                                                          const QString &groupId)
{
    const auto &all = state.allCasesPermissions;
    const auto it =
        std::find_if(all.cbegin(), all.cend(), [&](const auto &p) { return p.groupId == groupId; });
    return it == all.cend() ? std::nullopt : std::optional(*it);
}

// A group screen needs two loads, since the grants shown by the sharing switch come separately
// from the groups themselves.
QList<UserSettingsEvent> TeamEvents::open() const
{
    if (kind == TeamKind::organization)
        return {LoadUserOrganizationsEvent{}};
    return {LoadUserGroupsEvent{}, LoadUserAllCasesGroupPermissionsEvent{}};
}

UserSettingsEvent TeamEvents::loadMembers(const QString &teamId) const
{
    if (kind == TeamKind::organization)
        return LoadOrganizationMembersEvent{teamId};
    return LoadGroupMembersEvent{teamId};
}

// The name goes on exactly as given; a blank one is not caught here, so it has to be checked
// before the call.
UserSettingsEvent TeamEvents::create(const QString &name) const
{
    if (kind == TeamKind::organization)
        return CreateOrganizationEvent{name};
    return CreateGroupEvent{name};
}

// `base` is handed on untouched, including when it is empty.
UserSettingsEvent TeamEvents::update(const QString &teamId, const QString &name,
                                     std::optional<QString> base) const
{
    if (kind == TeamKind::organization)
        return UpdateOrganizationEvent{teamId, name, std::move(base)};
    return UpdateGroupEvent{teamId, name, std::move(base)};
}

// All addresses travel in one event, which is why the page waits for one answer and not one per
// address.
UserSettingsEvent TeamEvents::invite(const QString &teamId, const QStringList &emails) const
{
    if (kind == TeamKind::organization)
        return InviteToOrganizationEvent{teamId, emails};
    return InviteToGroupEvent{teamId, emails};
}

// `memberId` is the id of the membership entry, not the person's user id.
UserSettingsEvent TeamEvents::remove(const QString &teamId, const QString &memberId) const
{
    if (kind == TeamKind::organization)
        return RemoveFromOrganizationEvent{teamId, memberId};
    return RemoveFromGroupEvent{teamId, memberId};
}

// Takes the same ids as `remove` but is a separate event: outcomeOf reports leaving through `left`
// and has no such flag for a removal.
UserSettingsEvent TeamEvents::leave(const QString &teamId, const QString &memberId) const
{
    if (kind == TeamKind::organization)
        return LeaveOrganizationEvent{teamId, memberId};
    return LeaveGroupEvent{teamId, memberId};
}

} // namespace vesparo
