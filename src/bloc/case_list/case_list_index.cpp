#include "bloc/case_list/case_list_index.h"

#include <algorithm>
#include <numeric>

namespace vesparo {

CaseListIndex::CaseListIndex(QList<CaseListElementEntity> cases)
    : m_cases(std::move(cases))
{
    const auto count = m_cases.size();
    m_lowerNames.reserve(count);
    // The date order is the one the rows show: the last update.
    std::vector<qint64> updated;
    updated.reserve(count);
    for (const auto &c : std::as_const(m_cases)) {
        m_lowerNames.push_back(c.name.toLower());
        updated.push_back(c.dateUpdated.toMSecsSinceEpoch());
    }

    m_byName.resize(count);
    std::iota(m_byName.begin(), m_byName.end(), 0);
    std::stable_sort(m_byName.begin(), m_byName.end(),
                     [this](qsizetype a, qsizetype b) { return m_lowerNames[a] < m_lowerNames[b]; });
    m_byUpdated.resize(count);
    std::iota(m_byUpdated.begin(), m_byUpdated.end(), 0);
    std::stable_sort(m_byUpdated.begin(), m_byUpdated.end(),
                     [&updated](qsizetype a, qsizetype b) { return updated[a] < updated[b]; });
}

const CaseListElementEntity *CaseListIndex::find(const QString &id) const
{
    const auto it =
        std::find_if(m_cases.cbegin(), m_cases.cend(), [&id](const auto &c) { return c.id == id; });
    return it == m_cases.cend() ? nullptr : &*it;
}

QList<CaseListElementEntity> CaseListIndex::visible(const QString &searchText,
                                                    const QList<CaseSource> &sources,
                                                    const CaseListSorting &sorting,
                                                    const std::optional<QString> &userId) const
{
    QList<CaseListElementEntity> out;
    const QString needle = searchText.trimmed().toLower();
    if (!needle.isEmpty()) {
        // Positions first, so that the answer is allocated once at its size.
        std::vector<qsizetype> matches;
        for (qsizetype i = 0; i < m_cases.size(); ++i) {
            if (m_lowerNames[i].contains(needle))
                matches.push_back(i);
        }
        out.reserve(qsizetype(matches.size()));
        for (const auto i : matches)
            out.push_back(m_cases[i]);
        return out;
    }

    const bool self = sources.contains(CaseSource::self);
    const bool others = sources.contains(CaseSource::others);
    if (!self && !others)
        return out;
    const auto shown = [&](const CaseListElementEntity &c) {
        if (self && others)
            return true;
        const bool owned = userId && c.ownerId == *userId;
        return owned ? self : others;
    };

    const bool byName = sorting.caseListSortingType == CaseListSortingType::name;
    const auto &order = byName ? m_byName : m_byUpdated;
    const bool ascending = byName ? sorting.textSortingType == TextSortingType::asc
                                  : sorting.dateSortingType == DateSortingType::asc;
    out.reserve(m_cases.size());
    const auto take = [&](qsizetype i) {
        if (shown(m_cases[i]))
            out.push_back(m_cases[i]);
    };
    if (ascending)
        std::for_each(order.cbegin(), order.cend(), take);
    else
        std::for_each(order.crbegin(), order.crend(), take);
    return out;
}

} // namespace vesparo
