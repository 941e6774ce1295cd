#pragma once

#include "domain/entities/case_list/case_entity.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class AuthRepository;
class CaseApi;
struct CreateCaseRequest;

// The contact sheet's way to the service. There is no contact endpoint: a load reads the whole case and a
// save posts the whole case again. Holds no state; without a signed-in user nothing is sent. Failures
// reach the caller.
class ContactInfoRepository {
public:
    ContactInfoRepository(std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseApi> cases);

    // The case with both sheets; absent without a user or when the answer carries no case with an id.
    QCoro::Task<std::optional<CaseEntity>> getCase(QString caseId);
    // Replaces the stored case (the request's id is set); the case as stored, absent as above.
    QCoro::Task<std::optional<CaseEntity>> createCase(CreateCaseRequest request);

private:
    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<CaseApi> m_cases;
};

} // namespace vesparo
