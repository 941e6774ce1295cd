/*
 * Sets out the team operations as awaitable tasks, each made on behalf of the user passed last.
 * Organizations and groups follow the same pattern: list, upsert, list members, invite and remove.
 * The Task<> methods report success only by completing, so a caller that shows a list has to fetch
 * it again after a change.
 */
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

// GetCasePermissionsResponse, ShareCaseRequest and UpdateCasePermissionRequest also serve CaseApi,
// so a change to them affects the grants of single cases too.
struct GetCasePermissionsResponse;
struct GetGroupMembersResponse;
struct GetInvitationsResponse;
struct GetOrganizationMembersResponse;
struct GetUserGroupsResponse;
struct GetUserOrganizationsResponse;
struct InviteMembersRequest;
struct RespondToInvitationRequest;
struct ShareCaseRequest;
struct UpdateCasePermissionRequest;
struct UpsertGroupRequest;
struct UpsertGroupResponse;
struct UpsertOrganizationRequest;
struct UpsertOrganizationResponse;

// Organizations and groups with their members, sharing all of the user's cases, and invitations.
class TeamApi {
public:
    virtual ~TeamApi() = default;

    virtual QCoro::Task<GetUserOrganizationsResponse> getUserOrganizations(QString userId) = 0;
    // Creates or changes through one method; with no organization id among the parameters, the
    // request has to tell which.
    virtual QCoro::Task<UpsertOrganizationResponse> upsertOrganization(UpsertOrganizationRequest request,
                                                                       QString userId) = 0;
    virtual QCoro::Task<GetOrganizationMembersResponse> getOrganizationMembers(QString organizationId,
                                                                               QString userId) = 0;
    virtual QCoro::Task<> inviteToOrganization(QString organizationId, InviteMembersRequest request,
                                               QString userId) = 0;
    // `memberId` is the person to remove and `userId` the one acting. All three are QString, so a
    // mix-up compiles.
    virtual QCoro::Task<> removeFromOrganization(QString organizationId, QString memberId,
                                                 QString userId) = 0;
    virtual QCoro::Task<GetUserGroupsResponse> getUserGroups(QString userId) = 0;
    virtual QCoro::Task<UpsertGroupResponse> upsertGroup(UpsertGroupRequest request, QString userId) = 0;
    // Groups can be deleted as a whole; this interface has no such call for organizations.
    virtual QCoro::Task<> deleteGroup(QString groupId, QString userId) = 0;
    virtual QCoro::Task<GetGroupMembersResponse> getGroupMembers(QString groupId, QString userId) = 0;
    // Shares InviteMembersRequest with inviteToOrganization, so a change to that type reaches
    // both.
    virtual QCoro::Task<> inviteToGroup(QString groupId, InviteMembersRequest request, QString userId) = 0;
    virtual QCoro::Task<> removeFromGroup(QString groupId, QString memberId, QString userId) = 0;
    virtual QCoro::Task<GetCasePermissionsResponse> getUserAllCasesPermissions(QString userId) = 0;
    virtual QCoro::Task<> shareAllCases(ShareCaseRequest request, QString userId) = 0;
    // `permissionId` names one grant over all cases; a grant on a single case goes through
    // CaseApi::updateCasePermissionById, which also needs the case id.
    virtual QCoro::Task<> updateAllCasesPermissionById(QString permissionId,
                                                       UpdateCasePermissionRequest request,
                                                       QString userId) = 0;
    virtual QCoro::Task<> deleteAllCasesPermissionById(QString permissionId, QString userId) = 0;
    virtual QCoro::Task<GetInvitationsResponse> getInvitations(QString userId) = 0;
    // Accepting and declining share this method, with the choice carried by the request.
    virtual QCoro::Task<> respondToInvitation(QString invitationId, RespondToInvitationRequest request,
                                              QString userId) = 0;
};

} // namespace vesparo
