/*
 * Holds each page's load until the case list can tell whether the user may see that feature. A
 * request is settled at once if the list is ready, else it waits in m_waiting under its page name,
 * and follow tries again on each state change of the list. The m_reread state blocks both paths
 * while the list is being read again.
 */
#include "presentation/home/case_detail/case_page_loads.h"

#include "bloc/case_list/case_list_bloc.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
const QString kObjectName = u"casePageLoads"_s;
} // namespace

CasePageLoads::CasePageLoads(std::shared_ptr<CaseListBloc> caseList, QObject *owner)
    : QObject(owner)
    , m_caseList(std::move(caseList))
{
    setObjectName(kObjectName);
    connect(m_caseList.get(), &BlocBase::stateChanged, this, &CasePageLoads::follow);
}

CasePageLoads::~CasePageLoads() = default;

CasePageLoads *CasePageLoads::of(QObject *owner, std::shared_ptr<CaseListBloc> caseList)
{
    if (auto *loads = owner->findChild<CasePageLoads *>(kObjectName, Qt::FindDirectChildrenOnly))
        return loads;
    return new CasePageLoads(std::move(caseList), owner);
}

void CasePageLoads::request(const QString &page, const QString &caseId, FeatureType feature,
                            std::function<void()> load)
{
    Waiting waiting{caseId, feature, std::move(load)};
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
    // Another tab of the case shown (the report list and a report are one tab).
    const bool shownAgain = caseId == m_shownCase && m_shownFeature && *m_shownFeature != feature && loaded &&
                            loaded->selectedCase && loaded->selectedCase->id == caseId;
    m_shownCase = caseId;
    m_shownFeature = feature;
    // With case 42 shown on its documents, a request for its reports starts a new reading. The
    // state is set before the event is added, so that follow sees it even if the list reacts at
    // once.
    if (shownAgain && m_reread == Reread::none) {
        m_reread = Reread::asked;
        m_caseList->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    }
    if (m_reread == Reread::none && settle(waiting)) {
        // Drops an older request of the same page, which would otherwise still run later.
        m_waiting.remove(page);
        return;
    }
    m_waiting.emplace(page, std::move(waiting));
}

bool CasePageLoads::settle(const Waiting &waiting) const
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
    // What the shield waits for too: the page's case selected in a list that is not reloading.
    if (!loaded || loaded->loading || !loaded->selectedCase || loaded->selectedCase->id != waiting.caseId)
        return false;
    // A refused load counts as settled too, so it is not tried again when access is raised later.
    if (loaded->selectedCase->permission.access.of(waiting.feature) != AccessType::none)
        waiting.load();
    return true;
}

void CasePageLoads::follow()
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
    // The reading ends only after loading was seen to start: a state change that comes before it,
    // with loading still false, must not pass for the end. Once running, leaving the loaded state
    // also ends it.
    if (m_reread == Reread::asked && loaded && loaded->loading)
        m_reread = Reread::running;
    else if (m_reread == Reread::running && !(loaded && loaded->loading))
        m_reread = Reread::none;
    if (m_reread != Reread::none || m_waiting.isEmpty())
        return;
    // A load may add events, never requests; still, settle from a copy.
    const auto waiting = m_waiting;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        // A request for a case that is not selected yet stays for the next state change.
        if (settle(it.value()))
            m_waiting.remove(it.key());
    }
}

} // namespace vesparo
