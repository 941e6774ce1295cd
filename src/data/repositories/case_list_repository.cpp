#include "data/repositories/case_list_repository.h"

#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/auth_repository.h"
#include "di/locator.h"

namespace vesparo {

CaseListRepository::CaseListRepository(std::shared_ptr<AuthRepository> auth)
    : m_auth(std::move(auth))
{}

QCoro::Task<QList<CaseListElementEntity>> CaseListRepository::getCaseList()
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return {};
    const auto rows = co_await Locator::get<ApiProvider>()->getCaseList(*userId);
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
    const auto answer = co_await Locator::get<ApiProvider>()->createCase(std::move(request), *userId);
    // A case without an id cannot be opened, given folders or found again: it is no case.
    if (!answer.case_ || answer.case_->id.value_or(QString()).isEmpty())
        co_return std::nullopt;
    co_return CaseEntity::fromResponse(*answer.case_);
}

QCoro::Task<> CaseListRepository::createFolders(QList<QString> names, QString caseId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    QList<CreateFolderRequest> folders;
    folders.reserve(names.size());
    for (const auto &name : names)
        folders.push_back({true, QString(), name, *userId, caseId});
    co_await Locator::get<ApiProvider>()->createFolders(std::move(folders), *userId);
}

QCoro::Task<> CaseListRepository::deleteCase(QString caseId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    co_await Locator::get<ApiProvider>()->deleteCase(std::move(caseId), *userId);
}

QCoro::Task<> CaseListRepository::disconnectCase(QString caseId, QString permissionId)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;
    co_await Locator::get<ApiProvider>()->deleteCasePermissionById(std::move(caseId), std::move(permissionId),
                                                                   *userId);
}

} // namespace vesparo
