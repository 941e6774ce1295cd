/*
 * Decides which action buttons a report row offers and where they sit. buildActionButtons() turns
 * the report and the user's rights into slots, and slotRects() gives one square per slot in the
 * same order, so the caller can pair them by index. Neither keeps state; the caller passes the
 * slot count from the first to the second.
 */
#include "presentation/home/content_area/reports/report_list/report_actions.h"

#include "presentation/home/content_area/reports/report_list/report_list_model.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QList<ReportActionSlot> ReportActions::buildActionButtons(bool showExport, const ReportEntity &report,
                                                          AccessType access, bool hasSelectedCase,
                                                          bool fixButtonPosition)
{
    using Kind = ReportActionSlot::Kind;
    const bool ready = report.status == u"ready";
    const bool openable = isOpenable(report);
    const bool writes = access == AccessType::write;
    // Behind the case's report shield: absent without access, a look-alike with read access.
    const bool shielded = access != AccessType::none;

    QList<ReportActionSlot> slots;
    slots.append({Kind::exportMenu, showExport && ready, true, u"download"_s, u"Export Report"_s});
    // Open needs a selected case but no access check: without write access it stays active and
    // becomes View Report.
    slots.append({Kind::open, openable && hasSelectedCase, true, writes ? u"edit"_s : u"description"_s,
                  writes ? u"Edit Report"_s : u"View Report"_s});
    slots.append({Kind::rebuild, openable && shielded, writes, u"restart_alt"_s,
                  writes ? u"Rebuild Report"_s : u"Read Access Only"_s});
    slots.append({Kind::remove, ready && shielded, writes, u"delete"_s,
                  writes ? u"Delete Report"_s : u"Read Access Only"_s});
    if (!fixButtonPosition)
        slots.removeIf([](const ReportActionSlot &slot) { return !slot.shown; });
    return slots;
}

QList<QRect> ReportActions::slotRects(const QRect &area, qsizetype count, bool alignRight)
{
    const int total = int(count) * kSlotWidth;
    // right() is the last pixel inside, hence the + 1. Four slots in an area 200 px wide from x 0
    // start at 20 when centred and at 40 when right-aligned.
    const int left = alignRight ? area.right() + 1 - total : area.left() + (area.width() - total) / 2;
    const int top = area.center().y() - kSlotWidth / 2;
    QList<QRect> rects;
    for (qsizetype i = 0; i < count; ++i)
        rects.append(QRect(left + int(i) * kSlotWidth, top, kSlotWidth, kSlotWidth));
    return rects;
}

} // namespace vesparo
