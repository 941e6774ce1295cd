#pragma once

#include "bloc/user_settings/user_settings_event.h"
#include "bloc/user_settings/user_settings_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class UnsavedDrafts;
class UserSettingsBloc;

// The organization screens and the group screens are one set of views over this: which of the two
// kinds of team a screen shows decides its texts, what it reads of the user settings and what it sends.
enum class TeamKind { organization, group };

// An organization or a group as the screens list it.
struct TeamEntry {
    QString id;
    QString name;
    bool isOwner = false;
    bool operator==(const TeamEntry &) const = default;
};

// One membership of an organization or a group.
struct TeamMemberEntry {
    QString id; // the membership, which removing and leaving name
    QString userId;
    QString name;
    QString email;
    MemberStatus status = MemberStatus::pending;
    MemberRole role = MemberRole::member;
    bool operator==(const TeamMemberEntry &) const = default;
};

// What one kind of team reads on its screens.
struct TeamTexts {
    QString title;
    QString newButton;
    QString iconName;
    QString emptyTitle;
    QString emptyText;
    QString emptyButton;
    QString infoQuestion;
    QString infoText;
    QString selectTitle;
    QString selectText;
    QString notFound;
    QString createTitle;
    QString createHint;
    QString createBlank;
    QString editTitle;
    QString editHint;
    QString removeQuestion;
    QString leaveQuestion;
};

const TeamTexts &teamTexts(TeamKind kind);

// The outcome flags of one state that the screens react to.
struct TeamOutcome {
    bool created = false;
    std::optional<TeamEntry> createdTeam;
    bool updated = false;
    bool deleted = false;
    bool left = false;
    bool invited = false;
    // The change these screens asked for that the service refused: said to the user, and what was typed
    // for it stays.
    std::optional<UserSettingsEvent> failedWrite;
};

QList<TeamEntry> teamsOf(const UserSettingsUpdatedState &state, TeamKind kind);
// The loaded members of one team; nothing while that team's members were never loaded.
std::optional<QList<TeamMemberEntry>> membersOf(const UserSettingsUpdatedState &state, TeamKind kind,
                                                const QString &teamId);
bool isLoadingTeams(const UserSettingsUpdatedState &state, TeamKind kind);
TeamOutcome outcomeOf(const UserSettingsUpdatedState &state, TeamKind kind);
// The group's grant of all the user's cases, when there is one.
std::optional<GroupPermissionEntity> allCasesPermissionOf(const UserSettingsUpdatedState &state,
                                                          const QString &groupId);

// What the screens send, for either kind.
struct TeamEvents {
    TeamKind kind;

    // When a layout opens: the teams and, for groups, the grants of all cases.
    QList<UserSettingsEvent> open() const;
    UserSettingsEvent loadMembers(const QString &teamId) const;
    UserSettingsEvent create(const QString &name) const;
    // `base`: the name the rename window opened with.
    UserSettingsEvent update(const QString &teamId, const QString &name,
                             std::optional<QString> base = std::nullopt) const;
    UserSettingsEvent invite(const QString &teamId, const QStringList &emails) const;
    UserSettingsEvent remove(const QString &teamId, const QString &memberId) const;
    UserSettingsEvent leave(const QString &teamId, const QString &memberId) const;
};

// What every view of these screens works with, handed in by whoever builds the page.
struct TeamScreenContext {
    std::shared_ptr<UserSettingsBloc> userSettings;
    // The signed-in user's id, to find the user's own membership; nothing when nobody is signed in.
    std::function<std::optional<QString>()> currentUserId;
    // Says a refused change (the "Error" dialog); nothing when not given.
    std::function<void(const std::exception_ptr &)> handleError;
    // Keeps the invitation addresses a refused session took away, for the same user; none: not kept.
    std::shared_ptr<UnsavedDrafts> drafts;
};

} // namespace vesparo
