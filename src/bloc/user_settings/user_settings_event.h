#pragma once

#include "domain/entities/access/access_entity.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

struct LoadUserSettingsEvent {
    bool operator==(const LoadUserSettingsEvent &) const = default;
};
struct ClearUserSettingsEvent {
    bool operator==(const ClearUserSettingsEvent &) const = default;
};
// The mobile number of the signed-in session (not the stored account record's).
struct LoadUserMobileEvent {
    bool operator==(const LoadUserMobileEvent &) const = default;
};
struct RefreshUserModulesEvent {
    bool operator==(const RefreshUserModulesEvent &) const = default;
};
// The name comes trimmed by the sender.
struct UpdateDisplayNameEvent {
    QString name;
    bool operator==(const UpdateDisplayNameEvent &) const = default;
};
struct SendNewEmailVerificationCodeEvent {
    QString newEmail;
    bool operator==(const SendNewEmailVerificationCodeEvent &) const = default;
};
struct VerifyEmailEvent {
    QString newEmail;
    QString code;
    // The observer logs events: the mailed code never appears in clear.
    QString toString() const;
    bool operator==(const VerifyEmailEvent &) const = default;
};
struct UpdateEmailEvent {
    QString email;
    bool operator==(const UpdateEmailEvent &) const = default;
};

struct LoadUserGroupsEvent {
    bool operator==(const LoadUserGroupsEvent &) const = default;
};
struct LoadGroupMembersEvent {
    QString groupId;
    bool operator==(const LoadGroupMembersEvent &) const = default;
};
struct CreateGroupEvent {
    QString name;
    bool operator==(const CreateGroupEvent &) const = default;
};
// `base`: the name the rename window opened with. With it the stored name is read first, and a rename
// that meets another person's, or a team that is gone, sends nothing and says why.
struct UpdateGroupEvent {
    QString groupId;
    QString name;
    std::optional<QString> base{};
    bool operator==(const UpdateGroupEvent &) const = default;
};
struct DeleteGroupEvent {
    QString groupId;
    bool operator==(const DeleteGroupEvent &) const = default;
};
// `memberId` is the user's own membership id in the group.
struct LeaveGroupEvent {
    QString groupId;
    QString memberId;
    bool operator==(const LeaveGroupEvent &) const = default;
};
struct InviteToGroupEvent {
    QString groupId;
    QList<QString> emails;
    bool operator==(const InviteToGroupEvent &) const = default;
};
struct RemoveFromGroupEvent {
    QString groupId;
    QString memberId;
    bool operator==(const RemoveFromGroupEvent &) const = default;
};

struct LoadUserOrganizationsEvent {
    bool operator==(const LoadUserOrganizationsEvent &) const = default;
};
struct LoadOrganizationMembersEvent {
    QString organizationId;
    bool operator==(const LoadOrganizationMembersEvent &) const = default;
};
struct CreateOrganizationEvent {
    QString name;
    bool operator==(const CreateOrganizationEvent &) const = default;
};
// `base`: the name the rename window opened with. With it the stored name is read first, and a rename
// that meets another person's, or a team that is gone, sends nothing and says why.
struct UpdateOrganizationEvent {
    QString organizationId;
    QString name;
    std::optional<QString> base{};
    bool operator==(const UpdateOrganizationEvent &) const = default;
};
// `memberId` is the user's own membership id in the organization.
struct LeaveOrganizationEvent {
    QString organizationId;
    QString memberId;
    bool operator==(const LeaveOrganizationEvent &) const = default;
};
struct InviteToOrganizationEvent {
    QString organizationId;
    QList<QString> emails;
    bool operator==(const InviteToOrganizationEvent &) const = default;
};
struct RemoveFromOrganizationEvent {
    QString organizationId;
    QString memberId;
    bool operator==(const RemoveFromOrganizationEvent &) const = default;
};

struct LoadUserAllCasesGroupPermissionsEvent {
    bool operator==(const LoadUserAllCasesGroupPermissionsEvent &) const = default;
};
// Shares all of the user's cases with the group, read access to every feature.
struct ShareAllCasesPermissionToGroupEvent {
    QString groupId;
    bool operator==(const ShareAllCasesPermissionToGroupEvent &) const = default;
};
struct UnshareAllCasesPermissionFromGroupEvent {
    QString permissionId;
    bool operator==(const UnshareAllCasesPermissionFromGroupEvent &) const = default;
};
// `base`: the levels the access window opened with. With it the grant is read again first: levels the user
// left go back as stored now, and a level someone else changed too is not written over (the user is told).
struct UpdateAllCasesPermissionEvent {
    QString permissionId;
    AccessEntity access;
    std::optional<AccessEntity> base{};
    bool operator==(const UpdateAllCasesPermissionEvent &) const = default;
};

using UserSettingsEvent = std::variant<
    LoadUserSettingsEvent, ClearUserSettingsEvent, RefreshUserModulesEvent, UpdateDisplayNameEvent,
    SendNewEmailVerificationCodeEvent, VerifyEmailEvent, UpdateEmailEvent, LoadUserGroupsEvent,
    LoadGroupMembersEvent, CreateGroupEvent, UpdateGroupEvent, DeleteGroupEvent, LeaveGroupEvent,
    InviteToGroupEvent, RemoveFromGroupEvent, LoadUserOrganizationsEvent, LoadOrganizationMembersEvent,
    CreateOrganizationEvent, UpdateOrganizationEvent, LeaveOrganizationEvent, InviteToOrganizationEvent,
    RemoveFromOrganizationEvent, LoadUserAllCasesGroupPermissionsEvent, ShareAllCasesPermissionToGroupEvent,
    UnshareAllCasesPermissionFromGroupEvent, UpdateAllCasesPermissionEvent, LoadUserMobileEvent>;

} // namespace vesparo
