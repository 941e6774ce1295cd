/*
 * Keeps the signed-in user's settings, profile, modules, teams, members and all-cases grants, and
 * changes them through the repository. `onEvent` picks the `on` overload for the event; a handler
 * typically emits a loading state, awaits its request, reads the affected list again and emits a
 * success flag. Each state is assembled by `getCurrentUpdatedState` from the members plus flags
 * that hold for that one state. Edits that carry a `base` are first compared with freshly read
 * data, and a conflict is thrown as a `MessageError`. Whatever a handler throws becomes an error
 * state that names the event.
 */
#include "bloc/user_settings/user_settings_bloc.h"

#include "bloc/case_permission/access_change.h"
#include "core/message_error.h"
#include "core/stale_copy.h"
#include "core/text_form.h"
#include "data/repositories/user_settings_repository.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// A rename made from an older copy of a team, judged against the teams just read again.
template <typename Team>
void checkRename(const QList<Team> &stored, const QString &id, const QString &base, const QString &name,
                 const QString &gone)
{
    // Stays empty when no team in `stored` has the id, which is how a team that is no longer there
    // reaches the judgement.
    std::optional<QString> now;
    for (const Team &team : stored) {
        if (team.id == id)
            now = team.name;
    }
    // The new name is judged trimmed, so " Beta " counts as "Beta". Throwing is what keeps the
    // caller from sending the rename; returning normally lets it go ahead.
    switch (stale_copy::judge(std::optional(base), std::optional(name.trimmed()), now)) {
    case stale_copy::Verdict::gone:
        throw MessageError(gone);
    case stale_copy::Verdict::changed:
        // The message carries the name as stored now: with "Gamma" in the list, the user reads
        // "Gamma", not the name the edit began from.
        throw MessageError(UserSettingsBloc::kRenamedElsewhere.arg(now.value_or(QString())));
    default:
        break;
    }
}

} // namespace

QString VerifyEmailEvent::toString() const
{
    // The verification code passes through `masked` before it enters the text; the address goes in
    // as it is.
    return textForm(u"VerifyEmailEvent", {{u"newEmail", newEmail}, {u"code", masked(code)}});
}

namespace {

template <typename T> void sortByLowerCasedName(QList<T> &list)
{
    // Without lower-casing, "Zeta" would come before "alpha", since capitals sort first by code.
    // `std::sort` is not stable, so names that differ only in case have no fixed order between
    // them.
    std::sort(list.begin(), list.end(),
              [](const T &a, const T &b) { return a.name.toLower() < b.name.toLower(); });
}

template <typename T> std::optional<T> findById(const QList<T> &list, const std::optional<QString> &id)
{
    // No id and an unknown id give the same empty result. A match is returned as a copy, which
    // stays valid when the list is replaced.
    if (!id)
        return std::nullopt;
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const T &item) { return item.id == *id; });
    return it == list.cend() ? std::nullopt : std::optional(*it);
}

// Awaits a started task and keeps its failure instead of throwing it, so that sibling tasks are awaited too.
template <typename T> QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        // `failure` belongs to the caller, who has to await this task before leaving the scope
        // that holds it.
        auto value = co_await std::move(task);
        co_return value;
    } catch (...) {
        // Only the first failure is kept, first by time and not by the order in which the tasks
        // were started.
        if (!failure)
            failure = std::current_exception();
        co_return std::nullopt;
    }
}

} // namespace

// The two member maps start empty instead of null, so the load handlers can copy them without a
// check.
UserSettingsBloc::UserSettingsBloc(std::shared_ptr<UserSettingsRepository> repository)
    : Bloc(u"UserSettingsBloc"_s, UserSettingsInitial{})
    , m_repository(std::move(repository))
    , m_groupMembers(std::make_shared<const GroupMembersMap>())
    , m_organizationMembers(std::make_shared<const OrganizationMembersMap>())
{}

// Not const, because it sorts the held teams in place. Values not loaded yet appear as
// default-constructed ones, so a state can be built at any moment, also after `clear`.
UserSettingsUpdatedState UserSettingsBloc::getCurrentUpdatedState(UserSettingsFlags flags)
{
    UserSettingsUpdatedState state;
    // Assigns only the flags part of the state. Flags are not kept in members: the next call
    // without them resets `loading` and the success flags.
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
    // Copied first because the visit moves the event away, and the error state still has to name
    // it.
    const UserSettingsEvent handled = event;
    try {
        // One `on` overload per event: an event without a handler does not compile.
        QCoro::Task<> handling = std::visit([this](auto e) { return on(std::move(e)); }, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        // Built with default flags, which also ends the loading state. It shows whatever was
        // stored before the throw: after a refused rename that is the list just read, with the
        // current name in it.
        emit(getCurrentUpdatedState().withError(std::current_exception(), handled));
    }
}

QCoro::Task<> UserSettingsBloc::on(LoadUserSettingsEvent) { co_await loadUserSettings(); }

QCoro::Task<> UserSettingsBloc::on(ClearUserSettingsEvent)
{
    // Nothing is awaited here; the `co_return` below is what makes the function a coroutine and
    // gives it a task to return.
    clear();
    co_return;
}

QCoro::Task<> UserSettingsBloc::on(LoadUserMobileEvent) { co_await loadUserMobile(); }

QCoro::Task<> UserSettingsBloc::on(RefreshUserModulesEvent)
{
    auto &repo = *m_repository;
    // No loading state is emitted, so the modules are refreshed without a visible wait.
    m_modules = co_await repo.getUserModules();
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(UpdateDisplayNameEvent event) { co_await updateDisplayName(event.name); }

QCoro::Task<> UserSettingsBloc::on(SendNewEmailVerificationCodeEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.sendEmailVerificationCode(event.newEmail);
    emit(getCurrentUpdatedState({.newEmailVerificationCodeSent = true}));
}

QCoro::Task<> UserSettingsBloc::on(VerifyEmailEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.verifyEmail(event.code, event.newEmail);
    emit(getCurrentUpdatedState({.verifyNewEmailSuccess = true}));
    // Verifying and storing the address are two events. The store runs as its own event, so its
    // failure is reported with `UpdateEmailEvent` and after the success of the verification.
    add(UpdateEmailEvent{event.newEmail});
}

QCoro::Task<> UserSettingsBloc::on(UpdateEmailEvent event) { co_await updateEmail(event.email); }

QCoro::Task<> UserSettingsBloc::on(LoadUserGroupsEvent)
{
    // Loading the list has its own flag, apart from the `loading` that the edits use.
    emit(getCurrentUpdatedState({.loadingGroupScreen = true}));
    co_await reloadGroups();
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(LoadGroupMembersEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    auto members = co_await repo.getGroupMembers(event.groupId);
    // States already emitted share the earlier map, so it is copied and replaced, never altered.
    // The copy is made after the await, from the map held at that moment.
    auto map = std::make_shared<GroupMembersMap>(*m_groupMembers);
    map->emplace(event.groupId, std::move(members));
    m_groupMembers = std::move(map);
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(CreateGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    const auto id = co_await repo.createGroup(event.name);
    co_await reloadGroups();
    // `reloadGroups` has filled `m_groups` or thrown by now. If the list read does not contain the
    // new id, `createdGroup` is empty while the success flag is still set.
    emit(getCurrentUpdatedState({.createGroupSuccess = true, .createdGroup = findById(*m_groups, id)}));
}

QCoro::Task<> UserSettingsBloc::on(UpdateGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    // With a `base` the groups are read before the write, to judge the rename, and again after it.
    // Without one the rename is sent unconditionally.
    if (event.base) {
        co_await reloadGroups();
        checkRename(m_groups.value_or(QList<Group>{}), event.groupId, *event.base, event.name, kGroupGone);
    }
    co_await repo.updateGroup(event.groupId, event.name);
    co_await reloadGroups();
    emit(getCurrentUpdatedState({.updateGroupSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::on(DeleteGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.deleteGroup(event.groupId);
    co_await reloadGroups();
    emit(getCurrentUpdatedState({.deleteGroupSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::on(LeaveGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    // The same request as in `RemoveFromGroupEvent`, but here the user's own list of groups
    // changes, so the groups are read again and not the members.
    co_await repo.removeFromGroup(event.groupId, event.memberId);
    co_await reloadGroups();
    emit(getCurrentUpdatedState({.leaveGroupSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::on(InviteToGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.inviteToGroup(event.emails, event.groupId);
    // Success goes out before the members are read again: if that later read fails, it shows as an
    // error of `LoadGroupMembersEvent`, and the invitation stays reported as sent.
    emit(getCurrentUpdatedState({.inviteToGroupSuccess = true}));
    add(LoadGroupMembersEvent{event.groupId});
}

QCoro::Task<> UserSettingsBloc::on(RemoveFromGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.removeFromGroup(event.groupId, event.memberId);
    emit(getCurrentUpdatedState({.removeFromGroupSuccess = true}));
    // Queued after the success state for the same reason as with an invitation; until it is
    // handled, the held map still lists the removed member.
    add(LoadGroupMembersEvent{event.groupId});
}

QCoro::Task<> UserSettingsBloc::on(LoadUserOrganizationsEvent)
{
    emit(getCurrentUpdatedState({.loadingOrganizationScreen = true}));
    co_await reloadOrganizations();
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(LoadOrganizationMembersEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    auto members = co_await repo.getOrganizationMembers(event.organizationId);
    // Copy and replace, as for the group members: emitted states keep the map they were given.
    auto map = std::make_shared<OrganizationMembersMap>(*m_organizationMembers);
    map->emplace(event.organizationId, std::move(members));
    m_organizationMembers = std::move(map);
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(CreateOrganizationEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    const auto id = co_await repo.createOrganization(event.name);
    co_await reloadOrganizations();
    // The reload comes first because the request returns only an id, while the state reports the
    // whole organization.
    emit(getCurrentUpdatedState(
        {.createdOrganizationSuccess = true, .createdOrganization = findById(*m_organizations, id)}));
}

QCoro::Task<> UserSettingsBloc::on(UpdateOrganizationEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    // Follows the group rename step by step, with the organization's own message for one that is
    // gone.
    if (event.base) {
        co_await reloadOrganizations();
        checkRename(m_organizations.value_or(QList<Organization>{}), event.organizationId, *event.base,
                    event.name, kOrganizationGone);
    }
    co_await repo.updateOrganization(event.organizationId, event.name);
    co_await reloadOrganizations();
    emit(getCurrentUpdatedState({.updateOrganizationSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::on(LeaveOrganizationEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    // Leaving reads the organizations again, whereas removing a member below reloads that
    // organization's members.
    co_await repo.removeFromOrganization(event.organizationId, event.memberId);
    co_await reloadOrganizations();
    emit(getCurrentUpdatedState({.leaveOrganizationSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::on(InviteToOrganizationEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.inviteToOrganization(event.emails, event.organizationId);
    emit(getCurrentUpdatedState({.inviteToOrganizationSuccess = true}));
    add(LoadOrganizationMembersEvent{event.organizationId});
}

QCoro::Task<> UserSettingsBloc::on(RemoveFromOrganizationEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    co_await repo.removeFromOrganization(event.organizationId, event.memberId);
    emit(getCurrentUpdatedState({.removeFromOrganizationSuccess = true}));
    add(LoadOrganizationMembersEvent{event.organizationId});
}

QCoro::Task<> UserSettingsBloc::on(LoadUserAllCasesGroupPermissionsEvent)
{
    co_await reloadAllCasesPermissions();
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(ShareAllCasesPermissionToGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    const QString read = nameOf(AccessType::read);
    // A new grant starts with read access at all three levels; other levels are set afterwards
    // through `UpdateAllCasesPermissionEvent`.
    GroupPermissionRequest request{event.groupId, AccessRequest{read, read, read}};
    co_await repo.shareAllCasesToGroup(std::move(request));
    co_await reloadAllCasesPermissions();
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(UnshareAllCasesPermissionFromGroupEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    // Takes the id of the grant, not of the group, so the grants must have been loaded for a
    // caller to know it.
    co_await repo.unshareAllCasesFromGroup(event.permissionId);
    co_await reloadAllCasesPermissions();
    emit(getCurrentUpdatedState());
}

QCoro::Task<> UserSettingsBloc::on(UpdateAllCasesPermissionEvent event)
{
    auto &repo = *m_repository;
    emit(getCurrentUpdatedState({.loading = true}));
    // Sent as it is when the event has no `base`; otherwise replaced below by the outcome of the
    // comparison.
    AccessEntity access = event.access;
    if (event.base) {
        // The grant as stored now: a level the user left goes back as stored, never as the page had it.
        co_await reloadAllCasesPermissions();
        // Remains empty when the grant is no longer in the list, so the judgement can tell a
        // removed grant from a changed one.
        std::optional<AccessEntity> stored;
        for (const auto &grant : m_allCasesPermissions.value_or(QList<GroupPermissionEntity>{})) {
            if (grant.id == event.permissionId)
                stored = grant.access;
        }
        const auto change = AccessChange::judge(*event.base, event.access, stored);
        // Both checks come before `*change.send`, which may be empty. As the grants were just read
        // again, the error state already shows them as stored.
        if (change.gone)
            throw MessageError(kAllCasesAccessGone);
        if (!change.send)
            throw MessageError(kAllCasesAccessChangedElsewhere);
        access = *change.send;
    }
    co_await repo.updateAllCasesPermission(access, event.permissionId);
    co_await reloadAllCasesPermissions();
    emit(getCurrentUpdatedState({.updateShareAllCasesPermissionSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::loadUserSettings()
{
    // The three requests run together; a failure of any one stores none of the answers.
    std::exception_ptr failure;
    // The tasks start on creation and run side by side. All three are awaited before any failure
    // is rethrown, because each refers to the local `failure`.
    auto settings = settle(m_repository->getUserSettings(), failure);
    auto profile = settle(m_repository->getUserProfile(), failure);
    auto modules = settle(m_repository->getUserModules(), failure);
    auto settingsAnswer = co_await std::move(settings);
    auto profileAnswer = co_await std::move(profile);
    auto modulesAnswer = co_await std::move(modules);
    // Must come before the answers are dereferenced: after a failure at least one of them is
    // empty.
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
    co_await m_repository->updateFirebaseDisplayName(name);
    const QString mobile = co_await mobileNumber();
    co_await readStoredSettings();
    // The write takes the whole record: the new name together with the email just read. Its answer
    // becomes the held settings, so no further read is needed.
    m_settings = co_await m_repository->syncDbUserSettings(name, m_settings->email, mobile);
    emit(getCurrentUpdatedState({.updateDisplayNameSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::updateEmail(QString email)
{
    emit(getCurrentUpdatedState({.loading = true}));
    const QString mobile = co_await mobileNumber();
    co_await readStoredSettings();
    // The mirror image of `updateDisplayName`: the email is new and the name is the one just read.
    m_settings = co_await m_repository->syncDbUserSettings(m_settings->name, email, mobile);
    emit(getCurrentUpdatedState({.updateEmailSuccess = true}));
}

QCoro::Task<> UserSettingsBloc::readStoredSettings()
{
    // The write replaces the whole record, and the service keeps no versions: the field the user did not
    // change goes back as stored now, not as this client last read it (the same user may have changed it
    // from another client since).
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
    // `userMobileLoaded` is set even when no number could be read; it says that the request has
    // ended, not that there is a number.
    emit(getCurrentUpdatedState({.userMobileLoaded = true, .userMobile = std::move(mobile)}));
}

QCoro::Task<QString> UserSettingsBloc::mobileNumber()
{
    // A number found here wins. Unlike in `loadUserMobile`, a failure is not caught: it ends the
    // update before the record is written.
    const auto claim = co_await m_repository->getUserMobile();
    if (claim)
        co_return *claim;
    co_return m_settings ? m_settings->mobileNumber : QString();
}

// Assigned only once the answer is there, so a failed read leaves the earlier list in place. The
// three reload helpers emit nothing; that is left to the handler, which knows the flags.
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
    // New maps, since emitted states may still share the old ones. They must not be reset to null,
    // because the load handlers dereference them.
    m_groupMembers = std::make_shared<const GroupMembersMap>();
    m_organizationMembers = std::make_shared<const OrganizationMembersMap>();
    // Emitted last, when all members are already empty, so that nothing of the former user remains
    // held once the initial state is seen.
    emit(UserSettingsInitial{});
}

} // namespace vesparo
