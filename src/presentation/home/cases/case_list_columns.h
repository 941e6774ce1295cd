#pragma once

#include <QRect>

namespace vesparo {

// The columns of the desktop case list, the same for its header and its rows, by window width: the
// date, then the name (which takes the rest), the ownership badge and the actions menu.
struct CaseListColumns {
    int date = 200;
    int ownership = 160;
    int actions = 160;
    bool actionsLabel = true; // the actions column's header reads "Actions"

    static constexpr int kMaxWidth = 1280; // header and rows, aligned left
    static constexpr int kPadding = 16;    // before the first and after the last column
    static constexpr int kGap = 12;        // between the name and its neighbours

    static CaseListColumns forWindowWidth(int windowWidth);

    struct Cells {
        QRect date;
        QRect name;
        QRect ownership;
        QRect actions;
    };
    // Where each column lies inside a row (or the header) of `row`.
    Cells cells(const QRect &row) const;

    bool operator==(const CaseListColumns &) const = default;
};

} // namespace vesparo
