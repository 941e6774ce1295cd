/*
 * Lists, adds, changes and removes the grants of a case through the case service. Each method
 * reads the signed-in user's id first and ends quietly without one; otherwise it makes one service
 * call with that id. Sharing with a person and with a group use the same request type and differ
 * only in which list is filled. Changes return nothing, so a caller that needs the new state has
 * to call getCasePermissions() again.
 */
#include "data/repositories/case_permission_repository.h"

#include "data/datasources/remote/api/case_api.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"
#include "data/repositories/auth_repository.h"

namespace vesparo {

CasePermissionRepository::CasePermissionRepository(std::shared_ptr<AuthRepository> auth,
                                                   std::shared_ptr<CaseApi> cases)
    : m_auth(std::move(auth))
    , m_cases(std::move(cases))
{}

QCoro::Task<CaseGrants> CasePermissionRepository::getCasePermissions(QString caseId)
{
    const auto userId = m_auth->getCurrentUserId();
    // The empty result also stands for a case without grants, so it does not show whether a user
    // was signed in.
    if (!userId)
        co_return {};
    const auto answer = co_await m_cases->getCasePermissions(std::move(caseId), *userId);
    CaseGrants grants;
    // An absent list counts as an empty one, so the loop runs zero times. Groups and users are
    // handled separately: an answer with only `users` still yields those, with no groups.
    for (const auto &group : answer.groups.value_or(QList<GroupPermissionResponse>()))
        grants.groups.push_back(GroupPermissionEntity::fromResponse(group));
    for (const auto &user : answer.users.value_or(QList<UserPermissionResponse>()))
        grants.users.push_back(UserPermissionEntity::fromResponse(user));
    co_return grants;
}

QCoro::Task<> CasePermissionRepository::shareCaseToUser(QString caseId, UserPermissionRequest request)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    ShareCaseRequest share;
    // The list has to be created before the next line reaches into it, since `users` starts out
    // unset. `groups` is not touched, so this request names one person and no group.
    share.users = QList<UserPermissionRequest>();
    share.users->push_back(std::move(request));
    co_await m_cases->shareCase(std::move(caseId), std::move(share), *userId);
}

QCoro::Task<> CasePermissionRepository::shareCaseToGroup(QString caseId, GroupPermissionRequest request)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    ShareCaseRequest share;
    // The mirror of shareCaseToUser(): here `groups` is created and filled with one entry, and
    // `users` is left alone.
    share.groups = QList<GroupPermissionRequest>();
    share.groups->push_back(std::move(request));
    co_await m_cases->shareCase(std::move(caseId), std::move(share), *userId);
}

// Replaces all three access levels at once. To change one, pass the current values of the other
// two in `access`.
QCoro::Task<> CasePermissionRepository::updateCasePermission(AccessEntity access, QString caseId,
                                                             QString permissionId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    // The levels travel as names and are placed by position: document, report, contact. Swapping
    // two would still compile but give the wrong rights.
    const UpdateCasePermissionRequest request{
        AccessRequest{nameOf(access.document), nameOf(access.report), nameOf(access.contact)}};
    co_await m_cases->updateCasePermissionById(std::move(caseId), std::move(permissionId), request, *userId);
}

QCoro::Task<> CasePermissionRepository::deleteCasePermission(QString caseId, QString permissionId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    // The grant is addressed by its own id within the case, not by the person or group it belongs
    // to.
    co_await m_cases->deleteCasePermissionById(std::move(caseId), std::move(permissionId), *userId);
}

} // namespace vesparo
