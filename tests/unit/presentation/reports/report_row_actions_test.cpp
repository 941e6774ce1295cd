/*
 * Checks the buttons in a report's row and the windows for rebuilding it. buildActionButtons()
 * turns status, rebuild flag, version and access into slots in the order export, open, rebuild,
 * delete, and slotRects() places them. The rebuild functions then choose between form and limit
 * window by version and put the request together.
 */
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_logic.h"
#include "presentation/home/content_area/reports/report_list/report_actions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using Kind = ReportActionSlot::Kind;

// Sets the three report fields that the rows vary; the name and workflow stay empty unless a test
// fills them in.
ReportEntity report(const QString &status, bool enableRebuild, qint64 version)
{
    ReportEntity r;
    r.id = u"r1"_s;
    r.status = status;
    r.enableRebuild = enableRebuild;
    r.version = version;
    return r;
}

// One letter per slot (export, open, rebuild, delete): "-" a blank, "x" a working control, "g" a grey
// look-alike.
QString shape(const QList<ReportActionSlot> &slots)
{
    QString out;
    for (const auto &slot : slots)
        out += !slot.shown ? u'-' : slot.active ? u'x' : u'g';
    return out;
}

TEST(ReportRowActions, SlotsFollowStatusFlagVersionAndAccess)
{
    struct Case {
        const char *what;
        ReportEntity report;
        bool showExport;
        AccessType access;
        const char *expected;
    };
    // Open and rebuild appear together, either through the flag or at version 3, where the limit
    // window can explain why no rebuild is left. A status of "queue" or "refund" blanks the whole
    // row whatever the flag says. With read access rebuild and delete stay visible but grey; with
    // no access they are gone, while export and open remain.
    const Case cases[] = {
        {"ready, no rebuild flag, version 2", report(u"ready"_s, false, 2), true, AccessType::write, "x--x"},
        {"ready, no rebuild flag, version 0", report(u"ready"_s, false, 0), true, AccessType::write, "x--x"},
        {"ready, at its last version", report(u"ready"_s, false, 3), true, AccessType::write, "xxxx"},
        {"ready and rebuildable", report(u"ready"_s, true, 1), true, AccessType::write, "xxxx"},
        {"queued", report(u"queue"_s, true, 1), true, AccessType::write, "----"},
        {"refunded", report(u"refund"_s, true, 5), true, AccessType::write, "----"},
        {"read access", report(u"ready"_s, true, 1), true, AccessType::read, "xxgg"},
        {"no access", report(u"ready"_s, true, 1), true, AccessType::none, "xx--"},
        {"export not offered", report(u"ready"_s, true, 1), false, AccessType::write, "-xxx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shape(ReportActions::buildActionButtons(c.showExport, c.report, c.access, true)),
                  QString::fromLatin1(c.expected))
            << c.what;
}

TEST(ReportRowActions, OpenButtonReadsByAccessAndNeedsASelectedCase)
{
    const auto ready = report(u"ready"_s, true, 1);
    // Index 1 is the open slot. It reads "Edit Report" with write access and "View Report"
    // otherwise.
    EXPECT_EQ(ReportActions::buildActionButtons(true, ready, AccessType::write, true)[1].tooltip,
              u"Edit Report"_s);
    EXPECT_EQ(ReportActions::buildActionButtons(true, ready, AccessType::read, true)[1].tooltip,
              u"View Report"_s);
    EXPECT_EQ(ReportActions::buildActionButtons(true, ready, AccessType::none, true)[1].tooltip,
              u"View Report"_s);
    // The last argument says whether a case is selected; without one the report cannot be opened
    // even with write access.
    EXPECT_FALSE(ReportActions::buildActionButtons(true, ready, AccessType::write, false)[1].shown);
    const auto read = ReportActions::buildActionButtons(true, ready, AccessType::read, true);
    EXPECT_EQ(read[2].tooltip, u"Read Access Only"_s);
    EXPECT_EQ(read[3].tooltip, u"Read Access Only"_s);
}

TEST(ReportRowActions, WithoutFixedPositionsEmptySlotsTakeNoRoom)
{
    // With the final argument false, blank slots are left out of the list, so an index no longer
    // tells which button it is and the kind has to be read instead.
    const auto slots =
        ReportActions::buildActionButtons(true, report(u"ready"_s, false, 1), AccessType::write, true, false);
    ASSERT_EQ(slots.size(), 2);
    EXPECT_EQ(slots[0].kind, Kind::exportMenu);
    EXPECT_EQ(slots[1].kind, Kind::remove);
    EXPECT_TRUE(
        ReportActions::buildActionButtons(false, report(u"queue"_s, true, 1), AccessType::write, true, false)
            .isEmpty());
    // Four fixed slots of 40 px, centred in the 200 px column.
    const auto rects = ReportActions::slotRects(QRect(1000, 0, 200, 56), 4, false);
    // Four slots take 160 of the 200 pixels, which leaves 20 on each side. QRect::right() is the
    // last pixel inside, so the end is 1020 + 160 - 1 = 1179.
    EXPECT_EQ(rects.first().left(), 1020);
    EXPECT_EQ(rects.last().right(), 1179);
}

TEST(RebuildReport, VersionDecidesTheWindowAndItsTitle)
{
    struct Case {
        qint64 version;
        bool limit;
        QString title;
    };
    // The limit is reached from version 3 on. A version above it raises the second number too, so
    // 4 reads (4/4) and not (4/3).
    const Case cases[] = {
        {0, false, u"Rebuild Report (0/3)"_s},
        {2, false, u"Rebuild Report (2/3)"_s},
        {3, true, u"Rebuild Limit Reached (3/3)"_s},
        {4, true, u"Rebuild Limit Reached (4/4)"_s},
    };
    for (const auto &c : cases) {
        const auto r = report(u"ready"_s, true, c.version);
        EXPECT_EQ(rebuild_report::opensLimitWindow(r), c.limit) << c.version;
        EXPECT_EQ(c.limit ? rebuild_report::limitTitle(c.version) : rebuild_report::formTitle(c.version),
                  c.title);
    }
}

TEST(RebuildReport, FileIdsAreTrimmedAndEmptyOnesDropped)
{
    EXPECT_TRUE(rebuild_report::reportFileIds(QString()).isEmpty()) << "no [\"\"] from an empty text";
    EXPECT_TRUE(rebuild_report::reportFileIds(u" , ,"_s).isEmpty());
    // The ids come from one text parted by commas and keep the order they have there; they are not
    // sorted.
    EXPECT_EQ(rebuild_report::reportFileIds(u"b, a ,,c"_s), (QList<QString>{u"b"_s, u"a"_s, u"c"_s}));
}

TEST(RebuildReport, RequestKeepsTheReportsIdNameAndWorkflow)
{
    auto r = report(u"ready"_s, true, 1);
    r.name = u"Case 17 - Standard Review - 2025-03-07 14:05:09"_s;
    r.workflow = u"medical_report"_s;
    // The request carries the id of the existing report, unlike one for a new report, where it
    // stays unset. Name and workflow are taken over from the report, while instruction and files
    // come from the caller, the files in the order given.
    const auto request = rebuild_report::rebuildRequest(r, u"Spine"_s, {u"f2"_s, u"f1"_s, u"f9"_s});
    EXPECT_EQ(request.reportId, u"r1"_s);
    EXPECT_EQ(request.reportName, r.name);
    EXPECT_EQ(request.workflow, u"medical_report"_s);
    EXPECT_EQ(request.instruction, u"Spine"_s);
    EXPECT_EQ(request.fileIds, (QList<QString>{u"f2"_s, u"f1"_s, u"f9"_s}));
}

} // namespace
} // namespace vesparo
