#pragma once

#include "bloc/user_settings/user_settings_event.h"
#include "domain/entities/access/permission_entity.h"
#include "domain/entities/organization/group.h"
#include "domain/entities/organization/group_member.h"
#include "domain/entities/organization/organization.h"
#include "domain/entities/organization/organization_member.h"
#include "domain/entities/user_settings/profile_entity.h"
#include "domain/entities/user_settings/user_modules_entity.h"
#include "domain/entities/user_settings/user_settings_entity.h"

#include <QHash>
#include <QList>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace vesparo {

// Member lists by group or organization id. A state holds the map by pointer: two states are equal only
// when they hold the same map, and a load replaces the map rather than changing it under a reader.
using GroupMembersMap = QHash<QString, QList<GroupMember>>;
using OrganizationMembersMap = QHash<QString, QList<OrganizationMember>>;

struct UserSettingsInitial {
    bool operator==(const UserSettingsInitial &) const = default;
};

// The progress and one-shot outcome flags of a loaded state. Each state is built with every flag false
// but the one its step sets, so a flag is true in exactly one emitted state.
struct UserSettingsFlags {
    bool loading = false;
    bool loadingGroupScreen = false;
    bool loadingOrganizationScreen = false;
    bool updateDisplayNameSuccess = false;
    bool newEmailVerificationCodeSent = false;
    bool verifyNewEmailSuccess = false;
    bool updateEmailSuccess = false;
    bool createGroupSuccess = false;
    // With `createGroupSuccess`: the new group as found in the reloaded list.
    std::optional<Group> createdGroup{};
    bool createdOrganizationSuccess = false;
    // With `createdOrganizationSuccess`: the new organization as found in the reloaded list.
    std::optional<Organization> createdOrganization{};
    bool updateGroupSuccess = false;
    bool deleteGroupSuccess = false;
    bool leaveGroupSuccess = false;
    bool inviteToGroupSuccess = false;
    bool removeFromGroupSuccess = false;
    bool updateShareAllCasesPermissionSuccess = false;
    bool updateOrganizationSuccess = false;
    bool leaveOrganizationSuccess = false;
    bool inviteToOrganizationSuccess = false;
    bool removeFromOrganizationSuccess = false;
    // The answer to `LoadUserMobileEvent`: the session's number, absent when it has none or the read failed.
    bool userMobileLoaded = false;
    std::optional<QString> userMobile{};
    bool operator==(const UserSettingsFlags &) const = default;
};

// The signed-in user's account data as loaded so far; what nothing has loaded yet reads as empty (every
// module off). `error` is set only in the state that reports a failed step, and `failedEvent` names that
// step, so that the screen that asked for it (and only that one) says so and keeps what was typed.
struct UserSettingsUpdatedState : UserSettingsFlags {
    std::exception_ptr error;
    std::optional<UserSettingsEvent> failedEvent{};
    UserSettingsEntity settings;
    ProfileEntity profile;
    QList<Group> groups; // sorted by lower-cased name
    std::shared_ptr<const GroupMembersMap> groupMembers = std::make_shared<const GroupMembersMap>();
    QList<Organization> organizations; // sorted by lower-cased name
    std::shared_ptr<const OrganizationMembersMap> organizationMembers =
        std::make_shared<const OrganizationMembersMap>();
    QList<GroupPermissionEntity> allCasesPermissions;
    UserModulesEntity modules;

    UserSettingsUpdatedState withError(std::exception_ptr failure,
                                       std::optional<UserSettingsEvent> event = std::nullopt) const
    {
        auto copy = *this;
        copy.error = std::move(failure);
        copy.failedEvent = std::move(event);
        return copy;
    }
    bool operator==(const UserSettingsUpdatedState &) const = default;
};

using UserSettingsState = std::variant<UserSettingsInitial, UserSettingsUpdatedState>;

} // namespace vesparo
