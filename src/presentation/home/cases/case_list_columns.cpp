/*
 * Picks fixed column widths for a window width and lays them out from both edges of a row, leaving
 * the middle to the name.
 */
#include "presentation/home/cases/case_list_columns.h"

#include <algorithm>

namespace vesparo {

CaseListColumns CaseListColumns::forWindowWidth(int windowWidth)
{
    if (windowWidth >= 870)
        return {.date = 200, .ownership = 160, .actions = 160, .actionsLabel = true};
    if (windowWidth >= 600)
        return {.date = 150, .ownership = 150, .actions = 120, .actionsLabel = true};
    return {.date = 150, .ownership = 120, .actions = 60, .actionsLabel = false};
}

CaseListColumns::Cells CaseListColumns::cells(const QRect &row) const
{
    Cells c;
    const int top = row.top();
    const int h = row.height();
    int x = row.left() + kPadding;
    c.date = QRect(x, top, date, h);
    x += date + kGap;
    // QRect::right() is one less than left plus width, hence the + 1. In a row 1000 wide from 0
    // with the default widths, right is 984, actions start at 824, ownership at 664, and the name
    // runs from 228 to 652.
    const int right = row.right() + 1 - kPadding;
    c.actions = QRect(right - actions, top, actions, h);
    c.ownership = QRect(c.actions.left() - ownership, top, ownership, h);
    const int nameRight = c.ownership.left() - kGap;
    c.name = QRect(x, top, std::max(0, nameRight - x), h);
    return c;
}

} // namespace vesparo
