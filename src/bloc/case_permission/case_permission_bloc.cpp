#include "bloc/case_permission/case_permission_bloc.h"

#include "data/models/request/share_case_request/group_permission_request.h"
#include "data/models/request/share_case_request/user_permission_request.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/case_permission_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Every new grant starts here; the access window changes it afterwards.
AccessRequest readEverything() { return {u"read"_s, u"read"_s, u"read"_s}; }

} // namespace

CasePermissionBloc::CasePermissionBloc(std::shared_ptr<CasePermissionRepository> repository,
                                       std::shared_ptr<AuthRepository> auth)
    : Bloc(u"CasePermissionBloc"_s, CasePermissionInitial{})
    , m_repository(std::move(repository))
    , m_auth(std::move(auth))
{}

CasePermissionLoadedState CasePermissionBloc::loadedState() const
{
    CasePermissionLoadedState state;
    if (m_grants) {
        state.groups = m_grants->groups;
        state.users = m_grants->users;
    }
    return state;
}

const QString &CasePermissionBloc::requireCaseId() const
{
    if (!m_caseId)
        throw std::logic_error("The grants of a case were changed before any case was loaded");
    return *m_caseId;
}

QCoro::Task<> CasePermissionBloc::onEvent(CasePermissionEvent event)
{
    try {
        co_await run(std::move(event));
    } catch (...) {
        // The window shows the error; no reload follows a failed step.
        emit(CasePermissionErrorState{std::current_exception()});
        emit(loadedState());
    }
}

QCoro::Task<> CasePermissionBloc::run(CasePermissionEvent event)
{
    auto loading = loadedState();
    loading.loading = true;

    if (const auto *load = std::get_if<LoadCasePermissionEvent>(&event)) {
        m_caseId = load->caseId;
        emit(loading);
        m_grants = co_await m_repository->getCasePermissions(load->caseId);
        emit(loadedState());
        co_return;
    }

    // Nobody signed in: nothing would be sent, so nothing may be reported as done.
    if (!m_auth->getCurrentUserId())
        co_return;
    const QString caseId = requireCaseId();
    auto success = loadedState();

    if (const auto *user = std::get_if<ShareCaseToUserEvent>(&event)) {
        emit(loading);
        // A named request: GCC 12 destroys a braced temporary inside a co_await expression twice.
        UserPermissionRequest request{std::nullopt, user->email, readEverything()};
        co_await m_repository->shareCaseToUser(caseId, std::move(request));
        success.shareCaseSuccess = true;
    } else if (const auto *group = std::get_if<ShareCaseToGroupEvent>(&event)) {
        emit(loading);
        GroupPermissionRequest request{group->groupId, readEverything()};
        co_await m_repository->shareCaseToGroup(caseId, std::move(request));
        success.shareCaseSuccess = true;
    } else if (const auto *update = std::get_if<UpdateCasePermissionEvent>(&event)) {
        emit(loading);
        co_await m_repository->updateCasePermission(update->access, caseId, update->permissionId);
        success.changePermissionSuccess = true;
    } else if (const auto *remove = std::get_if<DeleteCasePermissionEvent>(&event)) {
        emit(loading);
        co_await m_repository->deleteCasePermission(caseId, remove->permissionId);
        success.removeAccessSuccess = true;
    }
    emit(success);
    add(LoadCasePermissionEvent{caseId});
}

} // namespace vesparo
