#pragma once

#include "bloc/case_list/case_rows.h"
#include "domain/entities/case_list/case_list_element_entity.h"
#include "domain/entities/case_list/case_list_sorting.h"
#include "domain/enums/case_source.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace vesparo {

// The loaded cases with what searching and sorting need, prepared once per load: the lower-cased names
// and the order of the cases by name and by the time of their last update, each both ways. Every visible
// list is then positions into the loaded cases: the whole list in one order shares a prepared order, and
// anything narrower is one pass over it, without sorting, case folding or copying a case per keystroke.
class CaseListIndex {
public:
    CaseListIndex();
    explicit CaseListIndex(QList<CaseListElementEntity> cases);

    // In the service's order.
    const QList<CaseListElementEntity> &cases() const { return *m_cases; }
    // The first case with this id.
    const CaseListElementEntity *find(const QString &id) const;

    // A search text (trimmed, any case) picks the cases whose name contains it, in the service's order,
    // and ignores sources and sorting. Otherwise the cases of the chosen sources (`self`: owned by
    // `userId`) in the order of `sorting`; the date order is by the last update, the date the rows show.
    CaseRows visible(const QString &searchText, const QList<CaseSource> &sources,
                     const CaseListSorting &sorting, const std::optional<QString> &userId) const;

private:
    std::shared_ptr<const QList<CaseListElementEntity>> m_cases;
    std::vector<QString> m_lowerNames;
    // Positions in `m_cases`, ascending; equal keys keep the service's order. The descending orders are
    // these reversed, so equal keys come in the reverse of the service's order there.
    QList<qsizetype> m_byName;
    QList<qsizetype> m_byNameDescending;
    QList<qsizetype> m_byUpdated;
    QList<qsizetype> m_byUpdatedDescending;
};

} // namespace vesparo
