/*
 * Keeps the user's case list and its view settings, and answers events with whole states that
 * currentLoadedState builds from those members. Settings events change a member and emit at once;
 * load, create, delete and disconnect emit a loading state, wait for the repository and emit the
 * outcome. The last three then add a forced load, because only onLoad brings the service's cases
 * into the list. Exceptions end in onEvent, which emits them as a state and throws them on.
 */
#include "bloc/case_list/case_list_bloc.h"

#include "core/handled.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/case_list_repository.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace case_list;

// Gives none also when a case is selected by an id that is not among the loaded cases, because
// currentLoadedState then leaves selectedCase empty.
AccessType case_list::selectedCaseAccess(const CaseListState &state, FeatureType feature)
{
    const auto *loaded = std::get_if<CaseListLoadedState>(&state);
    if (!loaded || !loaded->selectedCase)
        return AccessType::none;
    return loaded->selectedCase->permission.access.of(feature);
}

CaseListBloc::CaseListBloc(std::shared_ptr<AuthRepository> auth,
                           std::shared_ptr<CaseListRepository> repository, std::shared_ptr<Clock> clock)
    : Bloc(u"CaseListBloc"_s, CaseListInitial{})
    , m_auth(std::move(auth))
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
{}

// The success flags and the error start unset here, so a caller that sets one on its copy shows it
// in that state alone and the next call drops it.
CaseListLoadedState CaseListBloc::currentLoadedState(bool loading) const
{
    CaseListLoadedState state;
    state.cases = m_caseList.visible(m_searchText, m_selectedSources, m_sorting, m_auth->getCurrentUserId());
    state.selectedCaseId = m_selectedCaseId;
    if (m_selectedCaseId) {
        if (const auto *selected = m_caseList.find(*m_selectedCaseId))
            state.selectedCase = *selected;
    }
    state.sorting = m_sorting;
    state.selectedSources = m_selectedSources;
    state.loading = loading;
    return state;
}

QCoro::Task<> CaseListBloc::onEvent(CaseListEvent event)
{
    try {
        // The list's own settings change without a request; the list shows them at once.
        const auto changed = [this] {
            emit(currentLoadedState());
            return handled();
        };
        const auto handlers = Overloaded{
            [this](LoadCaseListEvent e) { return onLoad(std::move(e)); },
            [this](CreateCaseEvent e) { return onCreate(std::move(e)); },
            [this](DeleteCaseEvent e) { return onDelete(std::move(e)); },
            [this](DisconnectCaseEvent e) { return onDisconnect(std::move(e)); },
            [&](SelectCaseEvent e) {
                m_selectedCaseId = std::move(e.caseId);
                return changed();
            },
            [&](SearchTextEvent e) {
                m_searchText = std::move(e.text);
                return changed();
            },
            [&](ChangeSelectedCaseSourcesEvent e) {
                m_selectedSources = std::move(e.selectedSources);
                return changed();
            },
            [&](ChangeSortingTypeEvent e) {
                m_sorting.select(e.sortingType);
                return changed();
            },
            [&](ClearCaseListEvent) {
                // The time of the last load stays: a reload right after signing in again is still dropped.
                m_caseList = CaseListIndex();
                m_selectedCaseId.reset();
                m_searchText.clear();
                m_sorting = CaseListSorting::defaultSorting();
                m_selectedSources = {CaseSource::self, CaseSource::others};
                return changed();
            },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        // The list keeps what was done before the failure; the observer shows the error.
        auto failed = currentLoadedState().withError(std::current_exception());
        // Empty when no create was running, false when it failed before the case was made, true
        // when it failed after that. The exchange also clears the member, so a later failure of
        // another event is not taken for a create's.
        failed.failedCreateMadeCase = std::exchange(m_creating, std::nullopt);
        emit(std::move(failed));
        throw;
    }
}

QCoro::Task<> CaseListBloc::onLoad(LoadCaseListEvent event)
{
    // With the last load finished at 10:00:00.000, an unforced event at 10:00:02.999 is dropped
    // and one at 10:00:03.000 runs. The check comes before the selection reset, so a dropped load
    // leaves the selection alone even without keepSelection.
    if (!event.force && m_lastLoadTime && m_clock->now() < m_lastLoadTime->addMSecs(kReloadIntervalMs))
        co_return;
    if (!event.keepSelection)
        m_selectedCaseId.reset();
    emit(currentLoadedState(true));
    m_caseList = CaseListIndex(co_await m_repository->getCaseList());
    // Set only once the answer is in, so a failed load does not start the interval.
    m_lastLoadTime = m_clock->now();
    emit(currentLoadedState());
}

QCoro::Task<> CaseListBloc::onCreate(CreateCaseEvent event)
{
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return;

    CreateCaseRequest request;
    request.contact.id = QString();
    request.contact.ownerId = *userId;
    request.contact.firstName = event.firstName;
    request.contact.lastName = event.lastName;
    request.contactSpouse.id = QString();
    request.contactSpouse.ownerId = *userId;
    request.contactSpouse.firstName = QString();
    request.contactSpouse.lastName = QString();
    request.dateCreated = iso8601::toLocalString(m_clock->now());
    request.dateUpdated = iso8601::toLocalString(m_clock->now());
    request.name = event.firstName + u' ' + event.lastName;
    request.ownerId = *userId;
    request.organizationId = event.organizationId;

    emit(currentLoadedState(true));
    m_creating = false;
    const auto created = co_await m_repository->createCase(std::move(request));
    // An answer without a case must not leave the list loading with nothing said.
    if (!created)
        throw MessageError(u"Failed to create the case"_s);

    // From here the case exists, so a failure while creating its folders is reported as one that
    // left a case behind.
    m_creating = true;
    // The loaded list does not hold the new case yet, so the next states carry its id with
    // selectedCase empty.
    m_selectedCaseId = created->id;
    emit(currentLoadedState(true));
    QList<QString> folders{kDefaultFolderName};
    co_await m_repository->createFolders(std::move(folders), created->id);
    m_creating.reset();
    auto success = currentLoadedState(true);
    success.createCaseSuccess = true;
    emit(std::move(success));
    // Forced, since a load finished less than 3 s ago would otherwise make onLoad drop this one,
    // leaving the new case out of the list and the loading flag on.
    add(LoadCaseListEvent{false, true});
}

QCoro::Task<> CaseListBloc::onDelete(DeleteCaseEvent event)
{
    // Nobody signed in: nothing is sent, so nothing may be reported as deleted.
    if (!m_auth->getCurrentUserId())
        co_return;
    emit(currentLoadedState(true));
    co_await m_repository->deleteCase(event.caseId);
    auto success = currentLoadedState(true);
    success.deleteCaseSuccess = true;
    emit(std::move(success));
    // keepSelection is false here, so the reload also lets go of a selection that may be the
    // deleted case.
    add(LoadCaseListEvent{false, true});
}

QCoro::Task<> CaseListBloc::onDisconnect(DisconnectCaseEvent event)
{
    if (!m_auth->getCurrentUserId())
        co_return;
    emit(currentLoadedState(true));
    co_await m_repository->disconnectCase(event.caseId, event.permissionId);
    // Loading stays true in the success state because the reload added below is what ends it.
    auto success = currentLoadedState(true);
    success.disconnectCaseSuccess = true;
    emit(std::move(success));
    add(LoadCaseListEvent{false, true});
}

} // namespace vesparo
