/*
 * Changes the sort choice of the case list and gives its text and hash. The active key and the two
 * directions are separate fields, so a change to one key leaves the other key's direction alone.
 */
#include "domain/entities/case_list/case_list_sorting.h"

#include "core/text_form.h"

#include <QHashFunctions>

namespace vesparo {

// From the default (date, dsc), choosing name gives name asc, name again gives name dsc, and date
// then returns to date dsc.
void CaseListSorting::select(CaseListSortingType type)
{
    if (type != caseListSortingType) {
        caseListSortingType = type;
        // Returning here keeps the first choice of a key from also flipping its direction.
        return;
    }
    if (type == CaseListSortingType::name)
        textSortingType =
            textSortingType == TextSortingType::asc ? TextSortingType::dsc : TextSortingType::asc;
    else
        dateSortingType =
            dateSortingType == DateSortingType::asc ? DateSortingType::dsc : DateSortingType::asc;
}

QString CaseListSorting::toString() const
{
    return textForm(u"CaseListSorting", {{u"caseListSortingType", vesparo::toString(caseListSortingType)},
                                         {u"textSortingType", vesparo::toString(textSortingType)},
                                         {u"dateSortingType", vesparo::toString(dateSortingType)}});
}

size_t qHash(const CaseListSorting &s, size_t seed)
{
    return qHashMulti(seed, int(s.caseListSortingType), int(s.textSortingType), int(s.dateSortingType));
}

} // namespace vesparo
