#pragma once

#include "bloc/user_settings/user_settings_event.h"
#include "bloc/user_settings/user_settings_state.h"
#include "core/bloc.h"

#include <memory>

namespace vesparo {

class UserSettingsRepository;

// The signed-in user's account record, profile, modules, groups, organizations and their members, and
// every operation on them. Lives for the run; sign-out clears it. Failures do not get a state of their
// own: the loaded state carries them in `error`.
class UserSettingsBloc final : public Bloc<UserSettingsEvent, UserSettingsState> {
public:
    explicit UserSettingsBloc(std::shared_ptr<UserSettingsRepository> repository);

    // A change of a group's access to all cases that meets another person's change of the same level, or a
    // grant that is gone: nothing is sent.
    static inline const QString kAllCasesAccessChangedElsewhere =
        QStringLiteral("Someone else has changed this access since you opened it. Open it again to see "
                       "their change.");
    // A rename that meets another person's rename ("%1": their name), or a team that is gone.
    static inline const QString kRenamedElsewhere =
        QStringLiteral("Someone else has renamed this to \u201c%1\u201d since you opened it. Open it again "
                       "to rename it.");
    static inline const QString kGroupGone =
        QStringLiteral("This group no longer exists, so it could not be renamed.");
    static inline const QString kOrganizationGone =
        QStringLiteral("This organization no longer exists, so it could not be renamed.");
    static inline const QString kAllCasesAccessGone =
        QStringLiteral("This access was removed by someone else, so your change was not saved.");

    // A loaded state from the caches, with the given flags.
    UserSettingsUpdatedState getCurrentUpdatedState(UserSettingsFlags flags = {});

protected:
    QCoro::Task<> onEvent(UserSettingsEvent event) override;

private:
    QCoro::Task<> on(LoadUserSettingsEvent);
    QCoro::Task<> on(ClearUserSettingsEvent);
    QCoro::Task<> on(LoadUserMobileEvent);
    QCoro::Task<> on(RefreshUserModulesEvent);
    QCoro::Task<> on(UpdateDisplayNameEvent event);
    QCoro::Task<> on(SendNewEmailVerificationCodeEvent event);
    QCoro::Task<> on(VerifyEmailEvent event);
    QCoro::Task<> on(UpdateEmailEvent event);
    QCoro::Task<> on(LoadUserGroupsEvent);
    QCoro::Task<> on(LoadGroupMembersEvent event);
    QCoro::Task<> on(CreateGroupEvent event);
    QCoro::Task<> on(UpdateGroupEvent event);
    QCoro::Task<> on(DeleteGroupEvent event);
    QCoro::Task<> on(LeaveGroupEvent event);
    QCoro::Task<> on(InviteToGroupEvent event);
    QCoro::Task<> on(RemoveFromGroupEvent event);
    QCoro::Task<> on(LoadUserOrganizationsEvent);
    QCoro::Task<> on(LoadOrganizationMembersEvent event);
    QCoro::Task<> on(CreateOrganizationEvent event);
    QCoro::Task<> on(UpdateOrganizationEvent event);
    QCoro::Task<> on(LeaveOrganizationEvent event);
    QCoro::Task<> on(InviteToOrganizationEvent event);
    QCoro::Task<> on(RemoveFromOrganizationEvent event);
    QCoro::Task<> on(LoadUserAllCasesGroupPermissionsEvent);
    QCoro::Task<> on(ShareAllCasesPermissionToGroupEvent event);
    QCoro::Task<> on(UnshareAllCasesPermissionFromGroupEvent event);
    QCoro::Task<> on(UpdateAllCasesPermissionEvent event);
    QCoro::Task<> loadUserSettings();
    QCoro::Task<> updateDisplayName(QString name);
    QCoro::Task<> updateEmail(QString email);
    QCoro::Task<> readStoredSettings();
    QCoro::Task<> loadUserMobile();
    QCoro::Task<QString> mobileNumber();
    QCoro::Task<> reloadGroups();
    QCoro::Task<> reloadOrganizations();
    QCoro::Task<> reloadAllCasesPermissions();
    void clear();

    std::shared_ptr<UserSettingsRepository> m_repository;
    std::optional<UserSettingsEntity> m_settings;
    std::optional<ProfileEntity> m_profile;
    std::optional<UserModulesEntity> m_modules;
    std::optional<QList<Group>> m_groups;
    std::optional<QList<Organization>> m_organizations;
    std::shared_ptr<const GroupMembersMap> m_groupMembers;
    std::shared_ptr<const OrganizationMembersMap> m_organizationMembers;
    std::optional<QList<GroupPermissionEntity>> m_allCasesPermissions;
};

} // namespace vesparo
