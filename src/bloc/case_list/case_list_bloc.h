#pragma once

#include "bloc/case_list/case_list_event.h"
#include "bloc/case_list/case_list_index.h"
#include "bloc/case_list/case_list_state.h"
#include "core/bloc.h"
#include "core/clock.h"

#include <QDateTime>

#include <memory>

namespace vesparo {

class AuthRepository;
class CaseListRepository;

// The signed-in user's cases for the whole process: the visible list (search, source filter, sort),
// the selected case whose grant every case page obeys, and creating, deleting and leaving cases.
// Never closed; cleared at sign-out.
class CaseListBloc final : public Bloc<case_list::CaseListEvent, case_list::CaseListState> {
public:
    CaseListBloc(std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseListRepository> repository,
                 std::shared_ptr<Clock> clock = Clock::system());

    // An unforced load this soon after the last successful one is dropped.
    static constexpr qint64 kReloadIntervalMs = 3000;
    // The one folder every new case starts with.
    static inline const QString kDefaultFolderName = QStringLiteral("My Folder");

    // The search the visible list is narrowed by, kept across visits of the cases page: a new search
    // field starts with it so that the field and the list agree.
    const QString &searchText() const { return m_searchText; }

protected:
    QCoro::Task<> onEvent(case_list::CaseListEvent event) override;

private:
    QCoro::Task<> onLoad(case_list::LoadCaseListEvent event);
    QCoro::Task<> onCreate(case_list::CreateCaseEvent event);
    QCoro::Task<> onDelete(case_list::DeleteCaseEvent event);
    QCoro::Task<> onDisconnect(case_list::DisconnectCaseEvent event);

    case_list::CaseListLoadedState currentLoadedState(bool loading = false) const;

    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<CaseListRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    CaseListIndex m_caseList;
    std::optional<QString> m_selectedCaseId;
    // While a create runs: whether its case has been made yet.
    std::optional<bool> m_creating;
    QString m_searchText;
    CaseListSorting m_sorting = CaseListSorting::defaultSorting();
    QList<CaseSource> m_selectedSources{CaseSource::self, CaseSource::others};
    std::optional<QDateTime> m_lastLoadTime;
};

} // namespace vesparo
