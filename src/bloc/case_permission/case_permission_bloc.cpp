/*
 * Runs the operations on one case's grants, one coroutine per event. A load has to come first,
 * because it sets the case id that later changes use. A change asks for that id, keeps a copy of
 * the loaded state, shows loading, awaits the repository, then emits the copy with its success
 * flag and queues a reload. Whatever a step throws ends up in the event handler, which emits the
 * error and then the last grants.
 */
#include "bloc/case_permission/case_permission_bloc.h"

#include "bloc/case_permission/access_change.h"

#include "core/message_error.h"
#include "core/overloaded.h"
#include "data/models/request/share_case_request/group_permission_request.h"
#include "data/models/request/share_case_request/user_permission_request.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/case_permission_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Every new grant starts here; the access window changes it afterwards.
AccessRequest readEverything() { return {u"read"_s, u"read"_s, u"read"_s}; }

// Groups are searched before users, so an id found in both would give the group's access. No match
// gives nullopt, which the judgement of an access change reports as a grant that is gone.
std::optional<AccessEntity> accessOf(const CaseGrants &grants, const QString &permissionId)
{
    for (const auto &grant : grants.groups) {
        if (grant.id == permissionId)
            return grant.access;
    }
    for (const auto &grant : grants.users) {
        if (grant.id == permissionId)
            return grant.access;
    }
    return std::nullopt;
}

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
    // Until a first answer has arrived both lists stay empty, so this can be called at any time.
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

CasePermissionLoadedState CasePermissionBloc::loadingState() const
{
    auto loading = loadedState();
    loading.loading = true;
    return loading;
}

QCoro::Task<> CasePermissionBloc::onEvent(CasePermissionEvent event)
{
    try {
        const auto handlers = Overloaded{
            [this](LoadCasePermissionEvent e) { return load(std::move(e.caseId)); },
            [this](ShareCaseToUserEvent e) { return shareCaseToUser(std::move(e.email)); },
            [this](ShareCaseToGroupEvent e) { return shareCaseToGroup(std::move(e.groupId)); },
            [this](UpdateCasePermissionEvent e) { return updateCasePermission(std::move(e)); },
            [this](DeleteCasePermissionEvent e) { return deleteCasePermission(std::move(e.permissionId)); },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        // An exception from a handler surfaces at this await, so it has to stay inside the try.
        // The handlers take their arguments by value, so none refers to a lambda's parameter after
        // the lambda returned.
        co_await std::move(handling);
    } catch (...) {
        // The window shows the error; no reload follows a failed step.
        emit(CasePermissionErrorState{std::current_exception()});
        // Built afresh with every flag off, which also ends the loading state that the failed step
        // had put up.
        emit(loadedState());
    }
}

QCoro::Task<> CasePermissionBloc::load(QString caseId)
{
    // Set before the wait while the grants change only after it: if the request fails, the new id
    // stands beside the grants of the earlier load.
    m_caseId = caseId;
    emit(loadingState());
    m_grants = co_await m_repository->getCasePermissions(caseId);
    emit(loadedState());
}

std::optional<QString> CasePermissionBloc::caseToChange() const
{
    // Nobody signed in: nothing would be sent, so nothing may be reported as done.
    if (!m_auth->getCurrentUserId())
        return std::nullopt;
    // Copies the id, so the caller's copy stays valid across its waits. With a user but no earlier
    // load this throws.
    return requireCaseId();
}

void CasePermissionBloc::changed(CasePermissionLoadedState success, QString caseId)
{
    emit(success);
    add(LoadCasePermissionEvent{std::move(caseId)});
}

QCoro::Task<> CasePermissionBloc::shareCaseToUser(QString email)
{
    const auto caseId = caseToChange();
    if (!caseId)
        co_return;
    // Taken before the request, so the success state carries the grants from before the share and
    // has loading off.
    auto success = loadedState();
    emit(loadingState());
    // A named request: GCC 12 destroys a braced temporary inside a co_await expression twice.
    UserPermissionRequest request{std::nullopt, std::move(email), readEverything()};
    co_await m_repository->shareCaseToUser(*caseId, std::move(request));
    success.shareCaseSuccess = true;
    changed(std::move(success), *caseId);
}

QCoro::Task<> CasePermissionBloc::shareCaseToGroup(QString groupId)
{
    const auto caseId = caseToChange();
    if (!caseId)
        co_return;
    auto success = loadedState();
    emit(loadingState());
    GroupPermissionRequest request{std::move(groupId), readEverything()};
    co_await m_repository->shareCaseToGroup(*caseId, std::move(request));
    success.shareCaseSuccess = true;
    changed(std::move(success), *caseId);
}

QCoro::Task<> CasePermissionBloc::updateCasePermission(UpdateCasePermissionEvent event)
{
    const auto caseId = caseToChange();
    if (!caseId)
        co_return;
    auto success = loadedState();
    emit(loadingState());
    // Without a base these levels go out exactly as chosen, with no second read and no comparison.
    AccessEntity access = event.access;
    if (event.base) {
        // The service keeps no versions: the grant as stored now is what each changed level is judged
        // against, right before the write.
        m_grants = co_await m_repository->getCasePermissions(*caseId);
        const auto change =
            AccessChange::judge(*event.base, event.access, accessOf(*m_grants, event.permissionId));
        // Thrown before the write; the error state that follows is the user's only notice that
        // nothing was saved.
        if (change.gone)
            throw MessageError(kGrantGoneMessage);
        if (!change.send) {
            auto asked = loadedState();
            // The stored access can be dereferenced because a missing grant was ruled out above
            // against the same m_grants. This state replaces the loading one, and no reload is
            // queued because nothing was written.
            asked.changedElsewhere =
                AccessConflict{event.permissionId, *accessOf(*m_grants, event.permissionId), event.access,
                               change.changedElsewhere};
            emit(std::move(asked));
            co_return;
        }
        access = *change.send;
        // Taken again because m_grants was re-read above; the earlier copy would show older grants
        // together with the success flag.
        success = loadedState();
    }
    co_await m_repository->updateCasePermission(access, *caseId, event.permissionId);
    success.changePermissionSuccess = true;
    changed(std::move(success), *caseId);
}

QCoro::Task<> CasePermissionBloc::deleteCasePermission(QString permissionId)
{
    const auto caseId = caseToChange();
    if (!caseId)
        co_return;
    auto success = loadedState();
    emit(loadingState());
    co_await m_repository->deleteCasePermission(*caseId, permissionId);
    // Reached only when the request did not throw, so a failed removal never raises the flag.
    success.removeAccessSuccess = true;
    changed(std::move(success), *caseId);
}

} // namespace vesparo
