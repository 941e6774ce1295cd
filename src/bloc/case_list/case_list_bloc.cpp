#include "bloc/case_list/case_list_bloc.h"

#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/case_list_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace case_list;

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
        if (auto *load = std::get_if<LoadCaseListEvent>(&event))
            co_await onLoad(*load);
        else if (auto *create = std::get_if<CreateCaseEvent>(&event))
            co_await onCreate(std::move(*create));
        else if (auto *remove = std::get_if<DeleteCaseEvent>(&event))
            co_await onDelete(std::move(*remove));
        else if (auto *disconnect = std::get_if<DisconnectCaseEvent>(&event))
            co_await onDisconnect(std::move(*disconnect));
        else
            onChange(event);
    } catch (...) {
        // The list keeps what was done before the failure; the observer shows the error.
        emit(currentLoadedState().withError(std::current_exception()));
        throw;
    }
}

void CaseListBloc::onChange(const CaseListEvent &event)
{
    if (const auto *select = std::get_if<SelectCaseEvent>(&event)) {
        m_selectedCaseId = select->caseId;
    } else if (const auto *search = std::get_if<SearchTextEvent>(&event)) {
        m_searchText = search->text;
    } else if (const auto *sources = std::get_if<ChangeSelectedCaseSourcesEvent>(&event)) {
        m_selectedSources = sources->selectedSources;
    } else if (const auto *sort = std::get_if<ChangeSortingTypeEvent>(&event)) {
        m_sorting.select(sort->sortingType);
    } else if (std::holds_alternative<ClearCaseListEvent>(event)) {
        // The time of the last load stays: a reload right after signing in again is still dropped.
        m_caseList = CaseListIndex();
        m_selectedCaseId.reset();
        m_searchText.clear();
        m_sorting = CaseListSorting::defaultSorting();
        m_selectedSources = {CaseSource::self, CaseSource::others};
    }
    emit(currentLoadedState());
}

QCoro::Task<> CaseListBloc::onLoad(LoadCaseListEvent event)
{
    if (!event.force && m_lastLoadTime && m_clock->now() < m_lastLoadTime->addMSecs(kReloadIntervalMs))
        co_return;
    if (!event.keepSelection)
        m_selectedCaseId.reset();
    emit(currentLoadedState(true));
    m_caseList = CaseListIndex(co_await m_repository->getCaseList());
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
    const auto created = co_await m_repository->createCase(std::move(request));
    // An answer without a case must not leave the list loading with nothing said.
    if (!created)
        throw MessageError(u"Failed to create the case"_s);

    m_selectedCaseId = created->id;
    emit(currentLoadedState(true));
    QList<QString> folders{kDefaultFolderName};
    co_await m_repository->createFolders(std::move(folders), created->id);
    auto success = currentLoadedState(true);
    success.createCaseSuccess = true;
    emit(std::move(success));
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
    add(LoadCaseListEvent{false, true});
}

QCoro::Task<> CaseListBloc::onDisconnect(DisconnectCaseEvent event)
{
    if (!m_auth->getCurrentUserId())
        co_return;
    emit(currentLoadedState(true));
    co_await m_repository->disconnectCase(event.caseId, event.permissionId);
    auto success = currentLoadedState(true);
    success.disconnectCaseSuccess = true;
    emit(std::move(success));
    add(LoadCaseListEvent{false, true});
}

} // namespace vesparo
