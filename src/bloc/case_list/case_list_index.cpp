/*
 * Prepares a loaded case list once and then answers each view of it with positions instead of
 * copied cases. The constructor fills the lower-cased names and four orders, all of them based on
 * places in the shared list, so a new load needs a new index. visible either scans the names or
 * takes one order and narrows it.
 */
#include "bloc/case_list/case_list_index.h"

#include <algorithm>
#include <numeric>

namespace vesparo {

namespace {

QList<qsizetype> reversed(const QList<qsizetype> &order)
{
    return QList<qsizetype>(order.crbegin(), order.crend());
}

} // namespace

// Holds an empty list rather than a null pointer, because cases, find and visible dereference
// m_cases.
CaseListIndex::CaseListIndex()
    : m_cases(std::make_shared<const QList<CaseListElementEntity>>())
{}

CaseListIndex::CaseListIndex(QList<CaseListElementEntity> cases)
    : m_cases(std::make_shared<const QList<CaseListElementEntity>>(std::move(cases)))
{
    const auto &all = *m_cases;
    const auto count = all.size();
    m_lowerNames.reserve(count);
    // The date order is the one the rows show: the last update.
    std::vector<qint64> updated;
    updated.reserve(count);
    for (const auto &c : all) {
        m_lowerNames.push_back(c.name.toLower());
        updated.push_back(c.dateUpdated.toMSecsSinceEpoch());
    }

    m_byName.resize(count);
    std::iota(m_byName.begin(), m_byName.end(), 0);
    // Names beta, Alpha, alpha give positions 1, 2, 0: the lowered keys of the last two are equal
    // and the stable sort keeps them as loaded. The descending order is then 0, 2, 1.
    std::stable_sort(m_byName.begin(), m_byName.end(),
                     [this](qsizetype a, qsizetype b) { return m_lowerNames[a] < m_lowerNames[b]; });
    m_byUpdated.resize(count);
    std::iota(m_byUpdated.begin(), m_byUpdated.end(), 0);
    std::stable_sort(m_byUpdated.begin(), m_byUpdated.end(),
                     [&updated](qsizetype a, qsizetype b) { return updated[a] < updated[b]; });
    m_byNameDescending = reversed(m_byName);
    m_byUpdatedDescending = reversed(m_byUpdated);
}

// Returns null for an unknown id. The pointer leads into the shared list and must not outlive it,
// which is why currentLoadedState copies the case.
const CaseListElementEntity *CaseListIndex::find(const QString &id) const
{
    const auto &all = *m_cases;
    const auto it = std::find_if(all.cbegin(), all.cend(), [&id](const auto &c) { return c.id == id; });
    return it == all.cend() ? nullptr : &*it;
}

CaseRows CaseListIndex::visible(const QString &searchText, const QList<CaseSource> &sources,
                                const CaseListSorting &sorting, const std::optional<QString> &userId) const
{
    const auto &all = *m_cases;
    const QString needle = searchText.trimmed().toLower();
    if (!needle.isEmpty()) {
        QList<qsizetype> matches;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (m_lowerNames[size_t(i)].contains(needle))
                matches.push_back(i);
        }
        return CaseRows(m_cases, std::move(matches));
    }

    const bool self = sources.contains(CaseSource::self);
    const bool others = sources.contains(CaseSource::others);
    if (!self && !others)
        return CaseRows(m_cases, {});

    const bool byName = sorting.caseListSortingType == CaseListSortingType::name;
    const bool ascending = byName ? sorting.textSortingType == TextSortingType::asc
                                  : sorting.dateSortingType == DateSortingType::asc;
    const auto &order = byName ? (ascending ? m_byName : m_byNameDescending)
                               : (ascending ? m_byUpdated : m_byUpdatedDescending);
    // Every case: the prepared order itself, shared.
    if (self && others)
        return CaseRows(m_cases, order);

    QList<qsizetype> shown;
    shown.reserve(order.size());
    for (const auto i : order) {
        // Without a user id no case counts as owned: self alone then shows nothing and others
        // alone shows everything.
        const bool owned = userId && all[i].ownerId == *userId;
        // Exactly one source is chosen here, so self tells which cases to keep. With order 1, 2, 0
        // and only case 2 owned, self gives 2 and others gives 1, 0, still sorted.
        if (owned == self)
            shown.push_back(i);
    }
    return CaseRows(m_cases, std::move(shown));
}

} // namespace vesparo
