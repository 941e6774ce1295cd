/*
 * Builds, copies out and compares lists of positions into a shared case list.
 */
#include "bloc/case_list/case_rows.h"

#include <algorithm>
#include <numeric>

namespace vesparo {

// m_source must stay declared before m_positions, whose length is read from it.
CaseRows::CaseRows(Cases cases)
    : m_source(std::make_shared<const Cases>(std::move(cases)))
    , m_positions(m_source->size())
{
    std::iota(m_positions.begin(), m_positions.end(), 0);
}

CaseRows::CaseRows(std::shared_ptr<const Cases> source, QList<qsizetype> positions)
    : m_source(std::move(source))
    , m_positions(std::move(positions))
{
    // Reading a row dereferences the source, so without one there may be no rows.
    if (!m_source)
        m_positions.clear();
}

CaseListElementEntity CaseRows::value(qsizetype row) const
{
    return row >= 0 && row < size() ? at(row) : CaseListElementEntity();
}

CaseRows::Cases CaseRows::toList() const
{
    Cases out;
    out.reserve(size());
    for (const auto &c : *this)
        out.push_back(c);
    return out;
}

bool CaseRows::operator==(const CaseRows &other) const
{
    if (size() != other.size())
        return false;
    // The same list and positions settle it without comparing a case; otherwise the cases are
    // compared one by one.
    if (m_source == other.m_source && m_positions == other.m_positions)
        return true;
    return std::equal(begin(), end(), other.begin());
}

} // namespace vesparo
