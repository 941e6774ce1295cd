#pragma once

#include "data/models/request/share_case_request/group_permission_request.h"
#include "domain/entities/access/access_entity.h"
#include "domain/entities/access/permission_entity.h"
#include "domain/entities/organization/group.h"
#include "domain/entities/organization/group_member.h"
#include "domain/entities/organization/organization.h"
#include "domain/entities/organization/organization_member.h"
#include "domain/entities/user_settings/profile_entity.h"
#include "domain/entities/user_settings/user_modules_entity.h"
#include "domain/entities/user_settings/user_settings_entity.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class AccountApi;
class AuthRepository;
class FirebaseProvider;
class TeamApi;

// The account record, profile, modules and the group, organization and all-cases sharing calls of the
// signed-in user. Stateless: the user id comes from the held session at each call. With nobody signed in
// nothing is sent and each call answers its empty result.
class UserSettingsRepository {
public:
    UserSettingsRepository(std::shared_ptr<AuthRepository> auth, std::shared_ptr<AccountApi> account,
                           std::shared_ptr<TeamApi> teams, std::shared_ptr<FirebaseProvider> identity);

    QCoro::Task<UserSettingsEntity> getUserSettings();
    QCoro::Task<std::optional<ProfileEntity>> getUserProfile();
    QCoro::Task<std::optional<UserModulesEntity>> getUserModules();
    // The record the service keeps after the write; absent when its answer holds none.
    QCoro::Task<std::optional<UserSettingsEntity>> syncDbUserSettings(QString name, QString email,
                                                                      QString mobile);
    QCoro::Task<> sendEmailVerificationCode(QString newEmail);
    QCoro::Task<> verifyEmail(QString code, QString newEmail);

    QCoro::Task<QList<Group>> getUserGroups();
    QCoro::Task<QList<Organization>> getUserOrganizations();
    QCoro::Task<QList<GroupMember>> getGroupMembers(QString groupId);
    QCoro::Task<QList<OrganizationMember>> getOrganizationMembers(QString organizationId);
    // The new group's id, when the answer names one.
    QCoro::Task<std::optional<QString>> createGroup(QString name);
    QCoro::Task<> updateGroup(QString groupId, QString name);
    QCoro::Task<> deleteGroup(QString groupId);
    QCoro::Task<> inviteToGroup(QList<QString> emails, QString groupId);
    // Leaving sends the user's own membership id.
    QCoro::Task<> removeFromGroup(QString groupId, QString memberId);
    QCoro::Task<std::optional<QString>> createOrganization(QString name);
    QCoro::Task<> updateOrganization(QString organizationId, QString name);
    QCoro::Task<> inviteToOrganization(QList<QString> emails, QString organizationId);
    QCoro::Task<> removeFromOrganization(QString organizationId, QString memberId);

    // The groups with which all of the user's cases are shared.
    QCoro::Task<QList<GroupPermissionEntity>> getAllCasesPermissions();
    QCoro::Task<> shareAllCasesToGroup(GroupPermissionRequest request);
    QCoro::Task<> updateAllCasesPermission(AccessEntity access, QString permissionId);
    QCoro::Task<> unshareAllCasesFromGroup(QString permissionId);

    // The identity service's display name.
    QCoro::Task<> updateFirebaseDisplayName(QString name);
    // The "phone_number" claim of the current ID token.
    QCoro::Task<std::optional<QString>> getUserMobile();

private:
    std::optional<QString> userId() const;

    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<AccountApi> m_account;
    std::shared_ptr<TeamApi> m_teams;
    std::shared_ptr<FirebaseProvider> m_identity;
};

} // namespace vesparo
