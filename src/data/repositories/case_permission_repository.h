#pragma once

#include "domain/entities/access/case_grants.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AuthRepository;
class CaseApi;
struct GroupPermissionRequest;
struct UserPermissionRequest;

// The grants of one case: list, share with a person or a group, change and remove. One per share
// window; holds no state. Without a signed-in user nothing is sent (the list is empty). Failures reach
// the caller.
class CasePermissionRepository {
public:
    CasePermissionRepository(std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseApi> cases);

    QCoro::Task<CaseGrants> getCasePermissions(QString caseId);
    QCoro::Task<> shareCaseToUser(QString caseId, UserPermissionRequest request);
    QCoro::Task<> shareCaseToGroup(QString caseId, GroupPermissionRequest request);
    QCoro::Task<> updateCasePermission(AccessEntity access, QString caseId, QString permissionId);
    QCoro::Task<> deleteCasePermission(QString caseId, QString permissionId);

private:
    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<CaseApi> m_cases;
};

} // namespace vesparo
