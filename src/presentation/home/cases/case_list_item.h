#pragma once

#include "presentation/home/cases/case_list_columns.h"

#include <QDateTime>
#include <QString>

class QPainter;

namespace vesparo {

struct CaseListElementEntity;

// What one row of the case list shows of a listed case. Rows are painted, not built from widgets (see
// `CaseListItemDelegate`): `CaseListItemDesktop` and `CaseListItemMobile` are the two looks.
struct CaseListItem {
    QString name;
    QString caseId;
    QDateTime dateUpdated;
    bool isOwner = false;
    bool isGroup = false;

    // Owner and group by how the user holds the case: its own permission's type.
    static CaseListItem fromCase(const CaseListElementEntity &entry);

    // "Mar 7, 2025": US English, in the zone the date-time carries, never converted to local time.
    static QString formatDate(const QDateTime &dateTime);
    // The ownership badge: "Owner", "Group" or "Shared".
    QString ownershipLabel() const;

    bool operator==(const CaseListItem &) const = default;
};

// The desktop row: date, name, ownership badge and the menu's three dots in the columns of
// `CaseListColumns`, highlighted under the pointer and closed by a thin line.
class CaseListItemDesktop final {
public:
    CaseListItemDesktop() = delete;
    static constexpr int kHeight = 56;
    static void paint(QPainter &painter, const QRect &row, const CaseListItem &item,
                      const CaseListColumns &columns, bool hovered, bool focused);
    // The three dots that open the row's menu; a press anywhere else on the row opens the case.
    static QRect menuButton(const QRect &row, const CaseListColumns &columns);
};

// The narrow row: a list entry with the name (after a group or person icon for a case that is not
// owned), "Last Updated on " and the date below it, and the menu's three dots at its end.
class CaseListItemMobile final {
public:
    CaseListItemMobile() = delete;
    static constexpr int kHeight = 72;
    static void paint(QPainter &painter, const QRect &row, const CaseListItem &item, bool hovered,
                      bool focused);
    static QRect menuButton(const QRect &row);
};

} // namespace vesparo
