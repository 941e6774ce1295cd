/*
 * Maps the calls for organizations, groups, grants over all cases and invitations onto paths that
 * start with users(userId), which puts each request in one user's scope. Reads use httpGet,
 * changes httpPost and removals httpDelete; the ids after the user go through seg. Methods with a
 * result hand the reply to parse with their own name as label, while the Task<> ones wait for the
 * request and drop its reply. An exception from the awaited request passes on to whoever awaits
 * the method.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/request/invite_members_request/invite_members_request.h"
#include "data/models/request/respond_to_invitation_request/respond_to_invitation_request.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/request/upsert_group_request/upsert_group_request.h"
#include "data/models/request/upsert_organization_request/upsert_organization_request.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"
#include "data/models/response/get_group_members_response/get_group_members_response.h"
#include "data/models/response/get_invitations_response/get_invitations_response.h"
#include "data/models/response/get_organization_members_response/get_organization_members_response.h"
#include "data/models/response/get_user_groups_response/get_user_groups_response.h"
#include "data/models/response/get_user_organizations_response/get_user_organizations_response.h"
#include "data/models/response/upsert_group_response/upsert_group_response.h"
#include "data/models/response/upsert_organization_response/upsert_organization_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// Organizations, groups and invitations

QCoro::Task<GetUserOrganizationsResponse> ApiProviderImpl::getUserOrganizations(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/organizations"_s);
    co_return parse<GetUserOrganizationsResponse>(reply, "getUserOrganizations");
}

QCoro::Task<UpsertOrganizationResponse> ApiProviderImpl::upsertOrganization(UpsertOrganizationRequest request,
                                                                            QString userId)
{
    // getUserOrganizations reads this same path, so only the HTTP method tells the two apart. The
    // path holds no organization id, which leaves the request body as the one place that can
    // identify an existing organization.
    const auto reply = co_await httpPost(users(userId) + u"/organizations"_s, request.toMap());
    co_return parse<UpsertOrganizationResponse>(reply, "upsertOrganization");
}

QCoro::Task<GetOrganizationMembersResponse> ApiProviderImpl::getOrganizationMembers(QString organizationId,
                                                                                    QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/members"_s);
    co_return parse<GetOrganizationMembersResponse>(reply, "getOrganizationMembers");
}

QCoro::Task<> ApiProviderImpl::inviteToOrganization(QString organizationId, InviteMembersRequest request,
                                                    QString userId)
{
    // Nothing is parsed, yet the await must stay: without it the method would finish before the
    // request does, and a failure would not reach the caller.
    co_await httpPost(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/invite"_s,
                      request.toMap());
}

QCoro::Task<> ApiProviderImpl::removeFromOrganization(QString organizationId, QString memberId,
                                                      QString userId)
{
    // Members are listed under /members but removed under /permissions, with the member's id as
    // the last segment. If seg leaves plain ids as they are, organization o1 and member m1 give a
    // path ending in /organizations/o1/permissions/m1.
    co_await httpDelete(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/permissions/"_s +
                        seg(memberId));
}

QCoro::Task<GetUserGroupsResponse> ApiProviderImpl::getUserGroups(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/groups"_s);
    co_return parse<GetUserGroupsResponse>(reply, "getUserGroups");
}

QCoro::Task<UpsertGroupResponse> ApiProviderImpl::upsertGroup(UpsertGroupRequest request, QString userId)
{
    // As with organizations, the list and the upsert share one path, and a group id can only
    // travel in the body.
    const auto reply = co_await httpPost(users(userId) + u"/groups"_s, request.toMap());
    co_return parse<UpsertGroupResponse>(reply, "upsertGroup");
}

QCoro::Task<> ApiProviderImpl::deleteGroup(QString groupId, QString userId)
{
    // The path stops at the group id, so the group itself is the target; removeFromGroup goes on
    // to /permissions and a member id.
    co_await httpDelete(users(userId) + u"/groups/"_s + seg(groupId));
}

QCoro::Task<GetGroupMembersResponse> ApiProviderImpl::getGroupMembers(QString groupId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/groups/"_s + seg(groupId) + u"/members"_s);
    co_return parse<GetGroupMembersResponse>(reply, "getGroupMembers");
}

QCoro::Task<> ApiProviderImpl::inviteToGroup(QString groupId, InviteMembersRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/groups/"_s + seg(groupId) + u"/invite"_s, request.toMap());
}

QCoro::Task<> ApiProviderImpl::removeFromGroup(QString groupId, QString memberId, QString userId)
{
    // The group counterpart of removeFromOrganization. Both ids are QString, so swapping them at
    // the call would compile and address the wrong group.
    co_await httpDelete(users(userId) + u"/groups/"_s + seg(groupId) + u"/permissions/"_s + seg(memberId));
}

QCoro::Task<GetCasePermissionsResponse> ApiProviderImpl::getUserAllCasesPermissions(QString userId)
{
    // The path has no case id because these grants span the user's cases as a whole;
    // CaseApi::getCasePermissions gives the same response type for a single case.
    const auto reply = co_await httpGet(users(userId) + u"/cases/permissions"_s);
    co_return parse<GetCasePermissionsResponse>(reply, "getUserAllCasesPermissions");
}

QCoro::Task<> ApiProviderImpl::shareAllCases(ShareCaseRequest request, QString userId)
{
    // Posts to the collection that getUserAllCasesPermissions reads, which is how a new grant
    // differs from a change to an existing one.
    co_await httpPost(users(userId) + u"/cases/permissions"_s, request.toMap());
}

QCoro::Task<> ApiProviderImpl::updateAllCasesPermissionById(QString permissionId,
                                                            UpdateCasePermissionRequest request,
                                                            QString userId)
{
    // shareAllCases also posts, so the trailing permission id alone makes this a change to one
    // grant.
    co_await httpPost(users(userId) + u"/cases/permissions/"_s + seg(permissionId), request.toMap());
}

QCoro::Task<> ApiProviderImpl::deleteAllCasesPermissionById(QString permissionId, QString userId)
{
    co_await httpDelete(users(userId) + u"/cases/permissions/"_s + seg(permissionId));
}

QCoro::Task<GetInvitationsResponse> ApiProviderImpl::getInvitations(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/invitations"_s);
    co_return parse<GetInvitationsResponse>(reply, "getInvitations");
}

QCoro::Task<> ApiProviderImpl::respondToInvitation(QString invitationId, RespondToInvitationRequest request,
                                                   QString userId)
{
    // The path only says which invitation is meant; the answer itself has to be in the request
    // body.
    co_await httpPost(users(userId) + u"/invitations/"_s + seg(invitationId) + u"/respond"_s,
                      request.toMap());
}

} // namespace vesparo
