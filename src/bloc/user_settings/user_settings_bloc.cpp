#include "bloc/user_settings/user_settings_bloc.h"

#include "core/text_form.h"
#include "data/repositories/user_settings_repository.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

QString VerifyEmailEvent::toString() const
{
    return textForm(u"VerifyEmailEvent", {{u"newEmail", newEmail}, {u"code", masked(code)}});
}

namespace {

template <typename T> void sortByLowerCasedName(QList<T> &list)
{
    std::sort(list.begin(), list.end(),
              [](const T &a, const T &b) { return a.name.toLower() < b.name.toLower(); });
}

template <typename T> std::optional<T> findById(const QList<T> &list, const std::optional<QString> &id)
{
    if (!id)
        return std::nullopt;
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const T &item) { return item.id == *id; });
    return it == list.cend() ? std::nullopt : std::optional(*it);
}

// Awaits a started task and keeps its failure instead of throwing it, so that sibling tasks are awaited too.
template <typename T> QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        auto value = co_await std::move(task);
        co_return value;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
        co_return std::nullopt;
    }
}

} // namespace

UserSettingsBloc::UserSettingsBloc(std::shared_ptr<UserSettingsRepository> repository)
    : Bloc(u"UserSettingsBloc"_s, UserSettingsInitial{})
    , m_repository(std::move(repository))
    , m_groupMembers(std::make_shared<const GroupMembersMap>())
    , m_organizationMembers(std::make_shared<const OrganizationMembersMap>())
{}

UserSettingsUpdatedState UserSettingsBloc::getCurrentUpdatedState(UserSettingsFlags flags)
{
    UserSettingsUpdatedState state;
    static_cast<UserSettingsFlags &>(state) = std::move(flags);
    state.settings = m_settings.value_or(UserSettingsEntity{});
    state.profile = m_profile.value_or(ProfileEntity{});
    if (m_groups) {
        sortByLowerCasedName(*m_groups);
        state.groups = *m_groups;
    }
    state.groupMembers = m_groupMembers;
    if (m_organizations) {
        sortByLowerCasedName(*m_organizations);
        state.organizations = *m_organizations;
    }
    state.organizationMembers = m_organizationMembers;
    state.allCasesPermissions = m_allCasesPermissions.value_or(QList<GroupPermissionEntity>{});
    state.modules = m_modules.value_or(UserModulesEntity{});
    return state;
}

QCoro::Task<> UserSettingsBloc::onEvent(UserSettingsEvent event)
{
    try {
        co_await handle(event);
    } catch (...) {
        emit(getCurrentUpdatedState().withError(std::current_exception()));
    }
}

QCoro::Task<> UserSettingsBloc::handle(UserSettingsEvent &event)
{
    auto &repo = *m_repository;
    if (std::holds_alternative<LoadUserSettingsEvent>(event)) {
        co_await loadUserSettings();
    } else if (std::holds_alternative<ClearUserSettingsEvent>(event)) {
        clear();
    } else if (std::holds_alternative<LoadUserMobileEvent>(event)) {
        co_await loadUserMobile();
    } else if (std::holds_alternative<RefreshUserModulesEvent>(event)) {
        m_modules = co_await repo.getUserModules();
        emit(getCurrentUpdatedState());
    } else if (auto *nameChange = std::get_if<UpdateDisplayNameEvent>(&event)) {
        co_await updateDisplayName(nameChange->name);
    } else if (auto *codeRequest = std::get_if<SendNewEmailVerificationCodeEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.sendEmailVerificationCode(codeRequest->newEmail);
        emit(getCurrentUpdatedState({.newEmailVerificationCodeSent = true}));
    } else if (auto *verification = std::get_if<VerifyEmailEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.verifyEmail(verification->code, verification->newEmail);
        emit(getCurrentUpdatedState({.verifyNewEmailSuccess = true}));
        add(UpdateEmailEvent{verification->newEmail});
    } else if (auto *emailChange = std::get_if<UpdateEmailEvent>(&event)) {
        co_await updateEmail(emailChange->email);
    } else if (std::holds_alternative<LoadUserGroupsEvent>(event)) {
        emit(getCurrentUpdatedState({.loadingGroupScreen = true}));
        co_await reloadGroups();
        emit(getCurrentUpdatedState());
    } else if (auto *groupMembersLoad = std::get_if<LoadGroupMembersEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        auto members = co_await repo.getGroupMembers(groupMembersLoad->groupId);
        auto map = std::make_shared<GroupMembersMap>(*m_groupMembers);
        map->insert(groupMembersLoad->groupId, std::move(members));
        m_groupMembers = std::move(map);
        emit(getCurrentUpdatedState());
    } else if (auto *groupCreation = std::get_if<CreateGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        const auto id = co_await repo.createGroup(groupCreation->name);
        co_await reloadGroups();
        emit(getCurrentUpdatedState({.createGroupSuccess = true, .createdGroup = findById(*m_groups, id)}));
    } else if (auto *groupUpdate = std::get_if<UpdateGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.updateGroup(groupUpdate->groupId, groupUpdate->name);
        co_await reloadGroups();
        emit(getCurrentUpdatedState({.updateGroupSuccess = true}));
    } else if (auto *groupDeletion = std::get_if<DeleteGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.deleteGroup(groupDeletion->groupId);
        co_await reloadGroups();
        emit(getCurrentUpdatedState({.deleteGroupSuccess = true}));
    } else if (auto *groupLeave = std::get_if<LeaveGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.removeFromGroup(groupLeave->groupId, groupLeave->memberId);
        co_await reloadGroups();
        emit(getCurrentUpdatedState({.leaveGroupSuccess = true}));
    } else if (auto *groupInvitation = std::get_if<InviteToGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.inviteToGroup(groupInvitation->emails, groupInvitation->groupId);
        emit(getCurrentUpdatedState({.inviteToGroupSuccess = true}));
        add(LoadGroupMembersEvent{groupInvitation->groupId});
    } else if (auto *groupRemoval = std::get_if<RemoveFromGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.removeFromGroup(groupRemoval->groupId, groupRemoval->memberId);
        emit(getCurrentUpdatedState({.removeFromGroupSuccess = true}));
        add(LoadGroupMembersEvent{groupRemoval->groupId});
    } else if (std::holds_alternative<LoadUserOrganizationsEvent>(event)) {
        emit(getCurrentUpdatedState({.loadingOrganizationScreen = true}));
        co_await reloadOrganizations();
        emit(getCurrentUpdatedState());
    } else if (auto *organizationMembersLoad = std::get_if<LoadOrganizationMembersEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        auto members = co_await repo.getOrganizationMembers(organizationMembersLoad->organizationId);
        auto map = std::make_shared<OrganizationMembersMap>(*m_organizationMembers);
        map->insert(organizationMembersLoad->organizationId, std::move(members));
        m_organizationMembers = std::move(map);
        emit(getCurrentUpdatedState());
    } else if (auto *organizationCreation = std::get_if<CreateOrganizationEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        const auto id = co_await repo.createOrganization(organizationCreation->name);
        co_await reloadOrganizations();
        emit(getCurrentUpdatedState(
            {.createdOrganizationSuccess = true, .createdOrganization = findById(*m_organizations, id)}));
    } else if (auto *organizationUpdate = std::get_if<UpdateOrganizationEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.updateOrganization(organizationUpdate->organizationId, organizationUpdate->name);
        co_await reloadOrganizations();
        emit(getCurrentUpdatedState({.updateOrganizationSuccess = true}));
    } else if (auto *organizationLeave = std::get_if<LeaveOrganizationEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.removeFromOrganization(organizationLeave->organizationId, organizationLeave->memberId);
        co_await reloadOrganizations();
        emit(getCurrentUpdatedState({.leaveOrganizationSuccess = true}));
    } else if (auto *organizationInvitation = std::get_if<InviteToOrganizationEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.inviteToOrganization(organizationInvitation->emails,
                                           organizationInvitation->organizationId);
        emit(getCurrentUpdatedState({.inviteToOrganizationSuccess = true}));
        add(LoadOrganizationMembersEvent{organizationInvitation->organizationId});
    } else if (auto *organizationRemoval = std::get_if<RemoveFromOrganizationEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.removeFromOrganization(organizationRemoval->organizationId,
                                             organizationRemoval->memberId);
        emit(getCurrentUpdatedState({.removeFromOrganizationSuccess = true}));
        add(LoadOrganizationMembersEvent{organizationRemoval->organizationId});
    } else if (std::holds_alternative<LoadUserAllCasesGroupPermissionsEvent>(event)) {
        co_await reloadAllCasesPermissions();
        emit(getCurrentUpdatedState());
    } else if (auto *share = std::get_if<ShareAllCasesPermissionToGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        const QString read = nameOf(AccessType::read);
        GroupPermissionRequest request{share->groupId, AccessRequest{read, read, read}};
        co_await repo.shareAllCasesToGroup(std::move(request));
        co_await reloadAllCasesPermissions();
        emit(getCurrentUpdatedState());
    } else if (auto *unshare = std::get_if<UnshareAllCasesPermissionFromGroupEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.unshareAllCasesFromGroup(unshare->permissionId);
        co_await reloadAllCasesPermissions();
        emit(getCurrentUpdatedState());
    } else if (auto *permissionUpdate = std::get_if<UpdateAllCasesPermissionEvent>(&event)) {
        emit(getCurrentUpdatedState({.loading = true}));
        co_await repo.updateAllCasesPermission(permissionUpdate->access, permissionUpdate->permissionId);
        co_await reloadAllCasesPermissions();
        emit(getCurrentUpdatedState({.updateShareAllCasesPermissionSuccess = true}));
    }
}

QCoro::Task<> UserSettingsBloc::loadUserSettings()
{
    // The three requests run together; a failure of any one stores none of the answers.
    std::exception_ptr failure;
    auto settings = settle(m_repository->getUserSettings(), failure);
    auto profile = settle(m_repository->getUserProfile(), failure);
    auto modules = settle(m_repository->getUserModules(), failure);
    auto settingsAnswer = co_await std::move(settings);
    auto profileAnswer = co_await std::move(profile);
    auto modulesAnswer = co_await std::move(modules);
    if (failure)
        std::rethrow_exception(failure);
    m_settings = std::move(settingsAnswer);
    m_profile = std::move(*profileAnswer);
    m_modules = std::move(*modulesAnswer);
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::updateDisplayName(QString name)
{
    emit(getCurrentUpdatedState({.loading = true}));
    co_await ensureSettingsCached();
    co_await m_repository->updateFirebaseDisplayName(name);
    const QString mobile = co_await mobileNumber();
    m_settings = co_await m_repository->syncDbUserSettings(name, m_settings->email, mobile);
    emit(getCurrentUpdatedState({.updateDisplayNameSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::updateEmail(QString email)
{
    emit(getCurrentUpdatedState({.loading = true}));
    co_await ensureSettingsCached();
    const QString mobile = co_await mobileNumber();
    m_settings = co_await m_repository->syncDbUserSettings(m_settings->name, email, mobile);
    emit(getCurrentUpdatedState({.updateEmailSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::ensureSettingsCached()
{
    // The write replaces the whole record: without the stored name (or address) at hand it would wipe it.
    if (!m_settings)
        m_settings = co_await m_repository->getUserSettings();
}

QCoro::Task<> UserSettingsBloc::loadUserMobile()
{
    std::optional<QString> mobile;
    try {
        mobile = co_await m_repository->getUserMobile();
    } catch (...) {
        // Only shown back to the user: without a readable session the field stays empty.
        mobile.reset();
    }
    // Two answers in a row would be equal states, and the second one would be dropped: the plain state
    // between them lets every request see its answer.
    emit(getCurrentUpdatedState());
    emit(getCurrentUpdatedState({.userMobileLoaded = true, .userMobile = std::move(mobile)}));
}

QCoro::Task<QString> UserSettingsBloc::mobileNumber()
{
    const auto claim = co_await m_repository->getUserMobile();
    if (claim)
        co_return *claim;
    co_return m_settings ? m_settings->mobileNumber : QString();
}

QCoro::Task<> UserSettingsBloc::reloadGroups() { m_groups = co_await m_repository->getUserGroups(); }

QCoro::Task<> UserSettingsBloc::reloadOrganizations()
{
    m_organizations = co_await m_repository->getUserOrganizations();
}

QCoro::Task<> UserSettingsBloc::reloadAllCasesPermissions()
{
    m_allCasesPermissions = co_await m_repository->getAllCasesPermissions();
}

void UserSettingsBloc::clear()
{
    m_settings.reset();
    m_profile.reset();
    m_modules.reset();
    m_groups.reset();
    m_organizations.reset();
    m_allCasesPermissions.reset();
    m_groupMembers = std::make_shared<const GroupMembersMap>();
    m_organizationMembers = std::make_shared<const OrganizationMembersMap>();
    emit(UserSettingsInitial{});
}

} // namespace vesparo
