#pragma once

#include "domain/entities/case_list/case_list_element_entity.h"
#include "domain/entities/case_list/case_list_sorting.h"
#include "domain/enums/case_source.h"

#include <QList>

#include <optional>
#include <vector>

namespace vesparo {

// The loaded cases with what searching and sorting need, prepared once per load: the lower-cased names
// and the order of the cases by name and by the time of their last update. Every visible list is then one
// pass over an order, without sorting or case folding per keystroke.
class CaseListIndex {
public:
    CaseListIndex() = default;
    explicit CaseListIndex(QList<CaseListElementEntity> cases);

    // In the service's order.
    const QList<CaseListElementEntity> &cases() const { return m_cases; }
    // The first case with this id.
    const CaseListElementEntity *find(const QString &id) const;

    // A search text (trimmed, any case) picks the cases whose name contains it, in the service's order,
    // and ignores sources and sorting. Otherwise the cases of the chosen sources (`self`: owned by
    // `userId`) in the order of `sorting`; the date order is by the last update, the date the rows show.
    QList<CaseListElementEntity> visible(const QString &searchText, const QList<CaseSource> &sources,
                                         const CaseListSorting &sorting,
                                         const std::optional<QString> &userId) const;

private:
    QList<CaseListElementEntity> m_cases;
    std::vector<QString> m_lowerNames;
    // Positions in `m_cases`, ascending; equal keys keep the service's order.
    std::vector<qsizetype> m_byName;
    std::vector<qsizetype> m_byUpdated;
};

} // namespace vesparo
