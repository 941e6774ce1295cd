#pragma once

#include "bloc/case_permission/case_permission_event.h"
#include "bloc/case_permission/case_permission_state.h"
#include "core/bloc.h"
#include "domain/entities/access/case_grants.h"

#include <memory>
#include <optional>

namespace vesparo {

class AuthRepository;
class CasePermissionRepository;

// Behind one share window: the grants of one case and the operations on them. Created and closed with
// the window, so every opening loads afresh.
class CasePermissionBloc final : public Bloc<CasePermissionEvent, CasePermissionState> {
public:
    // `auth` tells whether anybody is signed in: without a user no operation reports success.
    CasePermissionBloc(std::shared_ptr<CasePermissionRepository> repository,
                       std::shared_ptr<AuthRepository> auth);

    // An access change of a grant the service no longer holds.
    static inline const QString kGrantGoneMessage =
        QStringLiteral("This access was removed by someone else, so your change was not saved.");

protected:
    QCoro::Task<> onEvent(CasePermissionEvent event) override;

private:
    QCoro::Task<> load(QString caseId);
    QCoro::Task<> shareCaseToUser(QString email);
    QCoro::Task<> shareCaseToGroup(QString groupId);
    QCoro::Task<> updateCasePermission(UpdateCasePermissionEvent event);
    QCoro::Task<> deleteCasePermission(QString permissionId);
    // The case whose grants a change applies to; none while nobody is signed in.
    std::optional<QString> caseToChange() const;
    // Reports a change as done and reloads the grants it changed.
    void changed(CasePermissionLoadedState success, QString caseId);
    CasePermissionLoadedState loadedState() const;
    CasePermissionLoadedState loadingState() const;
    const QString &requireCaseId() const;

    std::shared_ptr<CasePermissionRepository> m_repository;
    std::shared_ptr<AuthRepository> m_auth;
    std::optional<QString> m_caseId;
    std::optional<CaseGrants> m_grants;
};

} // namespace vesparo
