#pragma once

#include "domain/entities/report/report_entity.h"
#include "domain/enums/access_type.h"

#include <QList>
#include <QRect>
#include <QString>

namespace vesparo {

// The action controls of one report row, in slot order: export, open, rebuild, delete.
struct ReportActionSlot {
    enum class Kind { exportMenu, open, rebuild, remove };
    Kind kind = Kind::exportMenu;
    // False: a 40 px blank where the row keeps its slots in place.
    bool shown = false;
    // False: a grey look-alike under "Read Access Only" that does nothing.
    bool active = false;
    QString icon;
    QString tooltip;
    bool operator==(const ReportActionSlot &) const = default;
};

class ReportActions {
public:
    static constexpr int kSlotWidth = 40;

    // Which controls a row shows, from the report's status, rebuild flag and version and the user's
    // access to the selected case's reports (`hasSelectedCase` false: the open button is absent too).
    // With `fixButtonPosition` every slot is listed and an empty one is a blank; without it empty slots
    // are left out.
    static QList<ReportActionSlot> buildActionButtons(bool showExport, const ReportEntity &report,
                                                      AccessType access, bool hasSelectedCase,
                                                      bool fixButtonPosition = true);
    // Where the slots sit: centred in `area`, or from its right end when `alignRight`.
    static QList<QRect> slotRects(const QRect &area, qsizetype count, bool alignRight);
};

} // namespace vesparo
