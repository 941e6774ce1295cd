/*
 * Fetches or creates a single case for the signed-in user and returns it as an entity. Both
 * methods read the user id, make one call to the case service and pass the answer through the same
 * check, so they agree on what counts as a case.
 */
#include "data/repositories/contact_info_repository.h"

#include "data/datasources/remote/api/case_api.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/repositories/auth_repository.h"

namespace vesparo {

namespace {

// A case without an id cannot be shown, saved or found again: it is no case.
std::optional<CaseEntity> caseOf(const CreateCaseResponse &answer)
{
    // The first test guards the second, which reads through `case_`. An absent id becomes an empty
    // text, so a missing id and "" both give nullopt.
    if (!answer.case_ || answer.case_->id.value_or(QString()).isEmpty())
        return std::nullopt;
    return CaseEntity::fromResponse(*answer.case_);
}

} // namespace

ContactInfoRepository::ContactInfoRepository(std::shared_ptr<AuthRepository> auth,
                                             std::shared_ptr<CaseApi> cases)
    : m_auth(std::move(auth))
    , m_cases(std::move(cases))
{}

QCoro::Task<std::optional<CaseEntity>> ContactInfoRepository::getCase(QString caseId)
{
    const auto userId = m_auth->getCurrentUserId();
    // Nullopt here looks the same as an unusable answer; a failed request throws instead.
    if (!userId)
        co_return std::nullopt;
    const auto answer = co_await m_cases->getCase(std::move(caseId), *userId);
    co_return caseOf(answer);
}

QCoro::Task<std::optional<CaseEntity>> ContactInfoRepository::createCase(CreateCaseRequest request)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return std::nullopt;
    const auto answer = co_await m_cases->createCase(std::move(request), *userId);
    // Nullopt after this call does not prove that nothing was created, only that the answer held
    // no case with an id.
    co_return caseOf(answer);
}

} // namespace vesparo
