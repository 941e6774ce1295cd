/*
 * Carries the signed-in user's settings, profile, group, organization and sharing calls to the
 * account and team services. Each of those calls looks up the user id first, returns an empty
 * result without a request when there is none, and otherwise awaits one request and converts the
 * answer. The display name and mobile number take another path: they go straight to the identity
 * client with no user id check here. Nothing is caught, so a failed request reaches the caller as
 * an exception, while an answer lacking its payload becomes an empty value.
 */
#include "data/repositories/user_settings_repository.h"

#include "data/datasources/remote/api/account_api.h"
#include "data/datasources/remote/api/team_api.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/request/invite_members_request/invite_members_request.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/request/update_user_settings_request/update_user_settings_request.h"
#include "data/models/request/upsert_group_request/upsert_group_request.h"
#include "data/models/request/upsert_organization_request/upsert_organization_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"
#include "data/models/response/get_group_members_response/get_group_members_response.h"
#include "data/models/response/get_organization_members_response/get_organization_members_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/get_user_groups_response/get_user_groups_response.h"
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"
#include "data/models/response/get_user_organizations_response/get_user_organizations_response.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"
#include "data/models/response/upsert_group_response/upsert_group_response.h"
#include "data/models/response/upsert_organization_response/upsert_organization_response.h"
#include "data/repositories/auth_repository.h"

namespace vesparo {

// Request records are built as named locals before each await, and awaited values land in named locals:
// GCC 12 miscompiles braced temporaries inside a co_await expression (destroyed twice) and awaits inside
// conditions.
namespace {

// Converts an optional list of responses through Entity::fromResponse, keeping the order. An
// absent list becomes an empty one, so callers cannot tell the two apart. Entity has to be named
// at the call, while Response is deduced from the argument.
template <typename Entity, typename Response>
QList<Entity> entities(const std::optional<QList<Response>> &responses)
{
    QList<Entity> out;
    if (!responses)
        return out;
    out.reserve(responses->size());
    for (const auto &response : *responses)
        out.push_back(Entity::fromResponse(response));
    return out;
}
} // namespace

UserSettingsRepository::UserSettingsRepository(std::shared_ptr<AuthRepository> auth,
                                               std::shared_ptr<AccountApi> account,
                                               std::shared_ptr<TeamApi> teams,
                                               std::shared_ptr<FirebaseProvider> identity)
    : m_auth(std::move(auth))
    , m_account(std::move(account))
    , m_teams(std::move(teams))
    , m_identity(std::move(identity))
{}

// Dereferences m_auth directly, so the constructor must be given a non-null auth repository.
std::optional<QString> UserSettingsRepository::userId() const { return m_auth->getCurrentUserId(); }

QCoro::Task<UserSettingsEntity> UserSettingsRepository::getUserSettings()
{
    const auto uid = userId();
    if (!uid)
        co_return UserSettingsEntity{};
    const auto answer = co_await m_account->getUserSettings(*uid);
    // Without a setting in the answer this gives a default entity, the same value as with nobody
    // signed in. The profile and modules calls below return nullopt in those cases instead.
    co_return answer.setting ? UserSettingsEntity::fromResponse(*answer.setting) : UserSettingsEntity{};
}

QCoro::Task<std::optional<ProfileEntity>> UserSettingsRepository::getUserProfile()
{
    const auto uid = userId();
    if (!uid)
        co_return std::nullopt;
    const auto answer = co_await m_account->getUserProfile(*uid);
    // Checked before the dereference below; reading an empty optional would be undefined
    // behaviour.
    if (!answer.profile)
        co_return std::nullopt;
    co_return ProfileEntity::fromPayload(*answer.profile);
}

QCoro::Task<std::optional<UserModulesEntity>> UserSettingsRepository::getUserModules()
{
    const auto uid = userId();
    if (!uid)
        co_return std::nullopt;
    const auto answer = co_await m_account->getUserModules(*uid);
    if (!answer.modules)
        co_return std::nullopt;
    co_return UserModulesEntity::fromResponse(*answer.modules);
}

QCoro::Task<std::optional<UserSettingsEntity>>
UserSettingsRepository::syncDbUserSettings(QString name, QString email, QString mobile)
{
    const auto uid = userId();
    if (!uid)
        co_return std::nullopt;
    // The record takes name, mobile, email, while this method takes name, email, mobile. All are
    // QString, so a mix-up would compile and store the values in the wrong fields. The user id
    // goes out twice, in the record and as the call's own argument.
    UpdateUserSettingsRequest request{*uid, std::move(name), std::move(mobile), std::move(email)};
    const auto answer = co_await m_account->updateUserSettings(std::move(request), *uid);
    // An absent setting is not an error: the request was answered, but there is no record to show.
    // A failed request throws at the await above.
    if (!answer.setting)
        co_return std::nullopt;
    co_return UserSettingsEntity::fromResponse(*answer.setting);
}

QCoro::Task<> UserSettingsRepository::sendEmailVerificationCode(QString newEmail)
{
    const auto uid = userId();
    // Completes normally without sending a code, so a caller that tells the user to check their
    // mail should make sure somebody is signed in.
    if (!uid)
        co_return;
    SendEmailVerificationCodeRequest request{std::move(newEmail)};
    co_await m_account->sendEmailVerificationCode(std::move(request), *uid);
}

QCoro::Task<> UserSettingsRepository::verifyEmail(QString code, QString newEmail)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    // The address comes first in the record, although the method takes the code first; both are
    // QString, so the compiler would not notice a swap. The call below also takes the user id
    // first, unlike its neighbours.
    VerifyEmailRequest request{std::move(newEmail), std::move(code)};
    co_await m_account->verifyEmail(*uid, std::move(request));
}

QCoro::Task<QList<Group>> UserSettingsRepository::getUserGroups()
{
    const auto uid = userId();
    if (!uid)
        co_return QList<Group>{};
    const auto answer = co_await m_teams->getUserGroups(*uid);
    // The group, organization and member lists all go through entities(), so an answer without a
    // list reads as an empty list.
    co_return entities<Group>(answer.groups);
}

QCoro::Task<QList<Organization>> UserSettingsRepository::getUserOrganizations()
{
    const auto uid = userId();
    if (!uid)
        co_return QList<Organization>{};
    const auto answer = co_await m_teams->getUserOrganizations(*uid);
    co_return entities<Organization>(answer.organizations);
}

QCoro::Task<QList<GroupMember>> UserSettingsRepository::getGroupMembers(QString groupId)
{
    const auto uid = userId();
    if (!uid)
        co_return QList<GroupMember>{};
    const auto answer = co_await m_teams->getGroupMembers(groupId, *uid);
    co_return entities<GroupMember>(answer.members);
}

QCoro::Task<QList<OrganizationMember>> UserSettingsRepository::getOrganizationMembers(QString organizationId)
{
    const auto uid = userId();
    if (!uid)
        co_return QList<OrganizationMember>{};
    const auto answer = co_await m_teams->getOrganizationMembers(organizationId, *uid);
    co_return entities<OrganizationMember>(answer.members);
}

QCoro::Task<std::optional<QString>> UserSettingsRepository::createGroup(QString name)
{
    const auto uid = userId();
    if (!uid)
        co_return std::nullopt;
    // Creating and renaming share one upsert call. The absent id marks a new group here, where
    // updateGroup fills it in.
    UpsertGroupRequest request{std::nullopt, std::move(name)};
    const auto answer = co_await m_teams->upsertGroup(std::move(request), *uid);
    // The id is itself optional, so nullopt has three causes: nobody signed in, no group in the
    // answer, or a group without an id. In the last two the request was still answered, so
    // repeating the call may create a second group.
    co_return answer.group ? answer.group->id : std::nullopt;
}

QCoro::Task<> UserSettingsRepository::updateGroup(QString groupId, QString name)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    // The id makes this an update of an existing group. The answer is not read, so a caller that
    // needs the stored name has to fetch the groups again.
    UpsertGroupRequest request{std::move(groupId), std::move(name)};
    co_await m_teams->upsertGroup(std::move(request), *uid);
}

QCoro::Task<> UserSettingsRepository::deleteGroup(QString groupId)
{
    // userId() is a plain call, so the condition contains no await, in keeping with the note at
    // the top of the namespace.
    if (const auto uid = userId())
        co_await m_teams->deleteGroup(groupId, *uid);
}

QCoro::Task<> UserSettingsRepository::inviteToGroup(QList<QString> emails, QString groupId)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    // All addresses travel in one request. An empty list is not filtered out and is sent as well.
    InviteMembersRequest request{std::move(emails)};
    co_await m_teams->inviteToGroup(groupId, std::move(request), *uid);
}

QCoro::Task<> UserSettingsRepository::removeFromGroup(QString groupId, QString memberId)
{
    // memberId names the membership to remove, while the user id tells the service who is asking;
    // the two are not interchangeable.
    if (const auto uid = userId())
        co_await m_teams->removeFromGroup(groupId, memberId, *uid);
}

QCoro::Task<std::optional<QString>> UserSettingsRepository::createOrganization(QString name)
{
    const auto uid = userId();
    if (!uid)
        co_return std::nullopt;
    // As with groups, the absent id means a new organization, and updateOrganization sends the
    // same record with the id set.
    UpsertOrganizationRequest request{std::nullopt, std::move(name)};
    const auto answer = co_await m_teams->upsertOrganization(std::move(request), *uid);
    // The same three cases as in createGroup lead to nullopt.
    co_return answer.organization ? answer.organization->id : std::nullopt;
}

QCoro::Task<> UserSettingsRepository::updateOrganization(QString organizationId, QString name)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    UpsertOrganizationRequest request{std::move(organizationId), std::move(name)};
    co_await m_teams->upsertOrganization(std::move(request), *uid);
}

QCoro::Task<> UserSettingsRepository::inviteToOrganization(QList<QString> emails, QString organizationId)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    // One request for the whole list, as in inviteToGroup.
    InviteMembersRequest request{std::move(emails)};
    co_await m_teams->inviteToOrganization(organizationId, std::move(request), *uid);
}

QCoro::Task<> UserSettingsRepository::removeFromOrganization(QString organizationId, QString memberId)
{
    if (const auto uid = userId())
        co_await m_teams->removeFromOrganization(organizationId, memberId, *uid);
}

QCoro::Task<QList<GroupPermissionEntity>> UserSettingsRepository::getAllCasesPermissions()
{
    const auto uid = userId();
    if (!uid)
        co_return QList<GroupPermissionEntity>{};
    const auto answer = co_await m_teams->getUserAllCasesPermissions(*uid);
    co_return entities<GroupPermissionEntity>(answer.groups);
}

QCoro::Task<> UserSettingsRepository::shareAllCasesToGroup(GroupPermissionRequest request)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    ShareCaseRequest share;
    // The list is optional and starts out unset, so it has to be given a value before append can
    // reach through it. The request then holds exactly one group, the one passed in.
    share.groups = QList<GroupPermissionRequest>();
    share.groups->append(std::move(request));
    co_await m_teams->shareAllCases(std::move(share), *uid);
}

QCoro::Task<> UserSettingsRepository::updateAllCasesPermission(AccessEntity access, QString permissionId)
{
    const auto uid = userId();
    if (!uid)
        co_return;
    // nameOf turns each access level into the text that is sent, in the order document, report,
    // contact. All three go out on every update, so a caller that changes one must also fill in
    // the current values of the other two.
    UpdateCasePermissionRequest request{
        AccessRequest{nameOf(access.document), nameOf(access.report), nameOf(access.contact)}};
    co_await m_teams->updateAllCasesPermissionById(permissionId, std::move(request), *uid);
}

QCoro::Task<> UserSettingsRepository::unshareAllCasesFromGroup(QString permissionId)
{
    // Takes the id of the sharing permission, not of the group, despite the method's name.
    // updateAllCasesPermission uses the same kind of id.
    if (const auto uid = userId())
        co_await m_teams->deleteAllCasesPermissionById(permissionId, *uid);
}

QCoro::Task<> UserSettingsRepository::updateFirebaseDisplayName(QString name)
{
    // There is no user id check here, so what happens with nobody signed in is up to the identity
    // client. It changes only the identity side; the name in the account record is written by
    // syncDbUserSettings.
    co_await m_identity->updateDisplayNameRest(std::move(name));
}

QCoro::Task<std::optional<QString>> UserSettingsRepository::getUserMobile()
{
    // Asks the identity client rather than the account service, so the result need not match the
    // mobile number sent through syncDbUserSettings.
    const auto mobile = co_await m_identity->getCurrentUserMobile();
    co_return mobile;
}

} // namespace vesparo
