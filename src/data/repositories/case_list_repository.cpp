/*
 * Runs the case list's operations against the case and document services on behalf of the
 * signed-in user. Each method first asks the auth repository for the user id and ends early
 * without one, then sends a single call carrying that id. Answers are turned into entities before
 * they leave, so callers do not see response types.
 */
#include "data/repositories/case_list_repository.h"

#include "data/datasources/remote/api/case_api.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/models/request/create_folder_request/create_folder_request.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/get_case_list_response/case_list_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/repositories/auth_repository.h"

namespace vesparo {

CaseListRepository::CaseListRepository(std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseApi> cases,
                                       std::shared_ptr<DocumentApi> documents)
    : m_auth(std::move(auth))
    , m_cases(std::move(cases))
    , m_documents(std::move(documents))
{}

QCoro::Task<QList<CaseListElementEntity>> CaseListRepository::getCaseList()
{
    const auto userId = m_auth->getCurrentUserId();
    // An empty list is also what a user without cases gets, so callers cannot tell the two apart
    // from this result.
    if (!userId)
        co_return {};
    const auto rows = co_await m_cases->getCaseList(*userId);
    QList<CaseListElementEntity> cases;
    cases.reserve(rows.size());
    for (const auto &row : rows)
        cases.push_back(CaseListElementEntity::fromResponse(row));
    co_return cases;
}

QCoro::Task<std::optional<CaseEntity>> CaseListRepository::createCase(CreateCaseRequest request)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return std::nullopt;
    // The check below treats a missing id and an empty one alike: value_or() turns absence into an
    // empty text, which is rejected. The result is then the same nullopt as without a user.
    const auto answer = co_await m_cases->createCase(std::move(request), *userId);
    // A case without an id cannot be opened, given folders or found again: it is no case.
    if (!answer.case_ || answer.case_->id.value_or(QString()).isEmpty())
        co_return std::nullopt;
    co_return CaseEntity::fromResponse(*answer.case_);
}

// Without a user this finishes normally, so completion alone does not prove that folders were
// created.
QCoro::Task<> CaseListRepository::createFolders(QList<QString> names, QString caseId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    QList<CreateFolderRequest> folders;
    folders.reserve(names.size());
    // The fields are filled by position, so the order must match CreateFolderRequest. `caseId` and
    // the user id are copied because each folder needs them: two names give two entries with the
    // same case and user.
    for (const auto &name : names)
        folders.push_back({true, QString(), name, *userId, caseId});
    // The whole list goes in one call. Empty `names` are not handled apart: the call is then made
    // with an empty list.
    co_await m_documents->createFolders(std::move(folders), *userId);
}

QCoro::Task<> CaseListRepository::deleteCase(QString caseId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    // `caseId` is a by-value parameter, so it lives in the coroutine and can be moved from here,
    // its last use.
    co_await m_cases->deleteCase(std::move(caseId), *userId);
}

QCoro::Task<> CaseListRepository::disconnectCase(QString caseId, QString permissionId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    // Both ids are texts, so the compiler will not notice if they are swapped: the case comes
    // first, then the grant.
    co_await m_cases->deleteCasePermissionById(std::move(caseId), std::move(permissionId), *userId);
}

} // namespace vesparo
