#pragma once

#include "domain/entities/case_list/case_entity.h"
#include "domain/entities/case_list/case_list_element_entity.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class AuthRepository;
class CaseApi;
class DocumentApi;
struct CreateCaseRequest;

// The case list's way to the service: list, create, add folders to a new case, delete, and give up a
// grant. Holds no state; without a signed-in user nothing is sent. Failures reach the caller.
class CaseListRepository {
public:
    CaseListRepository(std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseApi> cases,
                       std::shared_ptr<DocumentApi> documents);

    // In the service's order; empty without a user.
    QCoro::Task<QList<CaseListElementEntity>> getCaseList();
    // The new (or replaced) case; absent when the answer carries none or one without an id, or without a
    // user.
    QCoro::Task<std::optional<CaseEntity>> createCase(CreateCaseRequest request);
    // One active folder per name, under the case, in one request.
    QCoro::Task<> createFolders(QList<QString> names, QString caseId);
    QCoro::Task<> deleteCase(QString caseId);
    // Removes the grant `permissionId` names; the case list passes the user's own to leave a case.
    QCoro::Task<> disconnectCase(QString caseId, QString permissionId);

private:
    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<CaseApi> m_cases;
    std::shared_ptr<DocumentApi> m_documents;
};

} // namespace vesparo
