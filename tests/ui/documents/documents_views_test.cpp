/*
 * Checks the documents views one at a time against a FakeTree: the title row, the file rows, the
 * control column, the path bar, the folder tiles and the polling file list, plus the window that
 * names a new folder. A test writes a state, acts on the widget with synthetic clicks, keys or
 * drags, and reads what the tree recorded. The fake never answers, so where a view should follow
 * its own request the test writes the next state itself. Layout and animation need the event loop,
 * hence the many waitUntil calls, while polling runs on the window's clock, which the test
 * advances.
 */
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/file_list_item.h"
#include "presentation/home/content_area/documents/file_list_title_area.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_path_area.h"
#include "presentation/home/content_area/documents/folder_drop_target.h"
#include "presentation/home/content_area/documents/folders_view.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include "ui/documents/documents_views_fixture.h"
#include "ui/sort_arrows.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

using Kind = DocumentsTree::Kind;

// Marks buttons that are shown but have no action, so one list comparison checks presence, order
// and availability together.
QStringList labelsOf(const QList<ControlButton *> &buttons)
{
    QStringList result;
    for (auto *b : buttons)
        result << b->label() + (b->hasAction() ? u""_s : u" (grey)"_s);
    return result;
}

// Starts one pixel below the limit and widens to it. The title itself is visible at 599, so the
// hidden date button is due to the width and not to a row that was never shown.
TEST(FileListTitleArea, HiddenBelow600AndArrowFollowsTheActiveKey)
{
    UiTestWindow w({599, 700});
    FakeTree tree(Kind::caseTree);
    tree.setState(fields({file(u"f1"_s, u"a.pdf"_s)}));
    auto *title = new FileListTitleArea(&tree);
    w.pageLayout->addWidget(title);
    ASSERT_TRUE(waitUntil([&] { return title->isVisible(); }));
    EXPECT_FALSE(title->dateButton()->isVisible());
    w.window->resize(600, 700);
    ASSERT_TRUE(waitUntil([&] { return title->dateButton()->isVisible(); }));
    EXPECT_EQ(title->nameButton()->text(), u"Files (1)"_s);

    EXPECT_EQ(title->arrowOf(title->dateButton()), u"up"_s);
    struct Step {
        QPushButton *button;
        FileListSortingType type;
        QPushButton *arrowAt;
        QString arrow;
    };
    // Date is active and points up at the start, so the first click turns it down and the second
    // up again. Moving to label starts at up, and so does coming back to date.
    const QList<Step> steps{{title->dateButton(), FileListSortingType::date, title->dateButton(), u"down"_s},
                            {title->dateButton(), FileListSortingType::date, title->dateButton(), u"up"_s},
                            {title->labelButton(), FileListSortingType::label, title->labelButton(), u"up"_s},
                            {title->dateButton(), FileListSortingType::date, title->dateButton(), u"up"_s}};
    for (const auto &step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        const auto sent = tree.sent<documents::SelectSortingEvent>();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().fileListSortingType, step.type);
        // The holder's rule, applied as it would be.
        auto next = *tree.state;
        // The fake only records the click, so without this step the arrow would never move.
        next.fileListSorting.select(step.type);
        tree.setState(next);
        EXPECT_EQ(title->arrowOf(step.arrowAt), step.arrow);
        for (auto *other : {title->dateButton(), title->nameButton(), title->labelButton()})
            if (other != step.arrowAt) {
                EXPECT_TRUE(title->arrowOf(other).isEmpty());
            }
    }
}

TEST(FileListTitleArea, EachSortArrowStandsRightAfterItsColumnsName)
{
    // Runs at a wide and a narrower window, since the columns get different widths and the arrow
    // must stay by its name in both.
    for (const int width : {1280, 800}) {
        SCOPED_TRACE(width);
        UiTestWindow w({width, 700});
        FakeTree tree(Kind::caseTree);
        auto state = fields({file(u"f1"_s, u"a.pdf"_s, u"ready"_s, {u"MRI"_s}), file(u"f2"_s, u"b.pdf"_s)});
        tree.setState(state);
        auto *title = new FileListTitleArea(&tree);
        w.pageLayout->addWidget(title);
        ASSERT_TRUE(waitUntil([&] { return title->nameButton()->isVisible(); }));
        const struct {
            QPushButton *header;
            FileListSortingType type;
        } columns[] = {{title->dateButton(), FileListSortingType::date},
                       {title->nameButton(), FileListSortingType::name},
                       {title->labelButton(), FileListSortingType::label}};
        for (const auto &column : columns) {
            SCOPED_TRACE(column.header->text().toStdString());
            // Date is already the active key, so this also turns its direction. That does not
            // matter here, as only the place of the arrow is measured.
            state.fileListSorting.select(column.type);
            tree.setState(state);
            // The arrow is drawn as the button's icon, so only the active column's header is sure
            // to have one.
            ASSERT_FALSE(column.header->icon().isNull());
            QCoreApplication::processEvents(); // the row takes its new widths
            // The name and the arrow are told apart by their colours, so this depends on both
            // being drawn in the theme's own colours.
            const int gap = arrowGap(column.header, kMyLightTheme.color(kMyLightTheme.strongText),
                                     kMyLightTheme.color(kThemeColours.sortArrow));
            EXPECT_GT(gap, 0) << "name and arrow both drawn, the arrow after the name";
            EXPECT_LE(gap, 12);
        }
    }
}

TEST(FileListTitleArea, ColumnsMatchTheRowsAndTheFunnelIsOutlinedWhenLabelsAreFiltered)
{
    UiTestWindow w({1280, 700});
    FakeTree tree(Kind::caseTree);
    auto state = fields({file(u"f1"_s, u"a.pdf"_s, u"ready"_s, {u"MRI"_s}),
                         file(u"f2"_s, u"b.pdf"_s, u"ready"_s, {u"X-Ray"_s})});
    tree.setState(state);
    auto *title = new FileListTitleArea(&tree);
    // Without margins the title starts at the left edge of the page and has its full width.
    w.pageLayout->setContentsMargins(0, 0, 0, 0);
    w.pageLayout->addWidget(title);
    ASSERT_TRUE(waitUntil([&] { return title->nameButton()->isVisible(); }));
    // The 110 px date column, after the 50 px select slot while selecting: the name column starts where
    // the rows' does.
    const auto xOf = [&](QWidget *button) { return button->mapTo(title, QPoint(0, 0)).x(); };
    EXPECT_EQ(xOf(title->dateButton()), 0);
    EXPECT_EQ(xOf(title->nameButton()), 110);
    auto selecting = state;
    selecting.multiSelectMode = true;
    tree.setState(selecting);
    // The 50 px select slot pushes the others along: 50 + 110 = 160. The new layout comes through
    // the event loop, so the position is waited for.
    ASSERT_TRUE(waitUntil([&] { return xOf(title->nameButton()) == 160; })) << xOf(title->nameButton());
    EXPECT_EQ(xOf(title->dateButton()), 50);
    tree.setState(state);

    // Filled with every label in the filter; outlined (hollow, not crossed out) with some left out.
    const auto centreAndEdge = [&] {
        // Drawn at a fixed 48 x 48 with a pixel ratio of 1.0, so the two sampled points mean the
        // same spot on any screen. Alpha runs from 0 to 255: above 200 counts as drawn, below 30
        // as empty.
        const QImage image = title->filterButton()->icon().pixmap(QSize(48, 48), 1.0).toImage();
        // The funnel's middle, and its top edge.
        return std::pair{qAlpha(image.pixel(24, 17)), qAlpha(image.pixel(24, 10))};
    };
    auto [filledMiddle, filledEdge] = centreAndEdge();
    EXPECT_GT(filledMiddle, 200);
    EXPECT_GT(filledEdge, 200);
    // One of the folder's two labels is left out, which is enough to make it a filter.
    state.filterLabels = LabelSet(QList<QString>{u"MRI"_s});
    tree.setState(state);
    auto [outlinedMiddle, outlinedEdge] = centreAndEdge();
    EXPECT_LT(outlinedMiddle, 30) << "hollow";
    EXPECT_GT(outlinedEdge, 200);
    // Every label let through but the unlabelled files hidden: still a filter, outlined.
    state.filterLabels = LabelSet(QList<QString>{u"MRI"_s, u"X-Ray"_s});
    state.showNonLabeled = false;
    tree.setState(state);
    EXPECT_LT(centreAndEdge().first, 30) << "hiding the unlabelled files is a filter too";
}

// Three labels and one file without any give five chips. The clicks are checked by the events they
// send, and the ticks only by states the test writes, since the fake does not act on an event.
TEST(FileListTitleArea, TheFilterSheetListsTheLabelsAndEachChipSendsItsEvent)
{
    UiTestWindow w({1280, 800});
    FakeTree tree(Kind::caseTree);
    auto state = fields({file(u"f1"_s, u"a.pdf"_s, u"ready"_s, {u"b"_s}),
                         file(u"f2"_s, u"b.pdf"_s, u"ready"_s, {u"A"_s}),
                         file(u"f3"_s, u"c.pdf"_s, u"ready"_s, {u"c"_s}), file(u"f4"_s, u"d.pdf"_s)});
    state.filterLabels = LabelSet(QList<QString>{u"A"_s, u"b"_s});
    tree.setState(state);
    auto *title = new FileListTitleArea(&tree);
    w.pageLayout->addWidget(title);
    ASSERT_TRUE(waitUntil([&] { return title->filterButton()->isVisible(); }));
    QTest::mouseClick(title->filterButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return w.host->topRoute() != nullptr; }));
    QWidget *sheet = w.host->topRoute()->content();
    // Looked up afresh on each call, so no chip pointer is kept across a change of state. Before
    // the content exists the list is empty.
    const auto chips = [&] {
        QList<QAbstractButton *> out;
        if (auto *content = sheet->findChild<QWidget *>(u"LabelFilterContent"_s))
            for (auto *chip : content->findChildren<QAbstractButton *>())
                out << chip;
        return out;
    };
    const auto shown = [&] {
        QStringList out;
        for (auto *chip : chips())
            out << chip->text() + (chip->isChecked() ? u" [x]"_s : QString());
        return out;
    };
    // Two of three labels: "Select All" is not ticked; the labels in letter order, whatever their case.
    EXPECT_EQ(shown(), (QStringList{u"Select All"_s, u"Non-Labeled [x]"_s, u"A [x]"_s, u"b [x]"_s, u"c"_s}));
    // One centred group: as much room before the first chip as after the last.
    auto *content = sheet->findChild<QWidget *>(u"LabelFilterContent"_s);
    // A first chip away from the left edge is the sign that the centring layout has run. Measured
    // earlier, the gaps below would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return content->isVisible() && chips().first()->x() > 0; }));
    const int before = chips().first()->x();
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge. An
    // odd number of spare pixels cannot be split evenly, which is why the two gaps may differ by
    // one.
    const int after = content->width() - (chips().last()->geometry().right() + 1);
    EXPECT_LE(std::abs(before - after), 1) << before << " / " << after;

    // A name without a chip is reported as a failure, so a renamed chip cannot pass as a click
    // that did nothing.
    const auto press = [&](const QString &text) {
        for (auto *chip : chips())
            if (chip->text() == text) {
                QTest::mouseClick(chip, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no chip " << text.toStdString();
    };
    press(u"c"_s);
    ASSERT_FALSE(tree.sent<documents::SelectFilterLabelEvent>().isEmpty());
    EXPECT_EQ(tree.sent<documents::SelectFilterLabelEvent>().last().label, u"c"_s);
    press(u"Non-Labeled"_s);
    EXPECT_EQ(tree.sent<documents::SelectNonLabeledEvent>().size(), 1);
    press(u"Select All"_s);
    EXPECT_EQ(tree.sent<documents::SelectAllLabelsEvent>().size(), 1);

    // The open sheet follows the holder: every label in, unlabelled files hidden, then shown.
    state.filterLabels = state.folderLabels;
    state.showNonLabeled = false;
    tree.setState(state);
    // The size is tested first, so at(4) is never read from a shorter list. Index 4 is the last
    // label, after the two fixed chips and the labels A and b.
    ASSERT_TRUE(waitUntil([&] { return shown().size() == 5 && shown().at(4) == u"c [x]"_s; }));
    EXPECT_EQ(shown().first(), u"Select All"_s) << "unlabelled files are hidden";
    state.showNonLabeled = true;
    tree.setState(state);
    ASSERT_TRUE(waitUntil([&] { return shown().size() == 5 && shown().first() == u"Select All [x]"_s; }));
}

// Compares the header's box with the rows' box by size, place and colour, so that the two form one
// column on screen.
TEST(FileListTitleArea, TheSelectAllBoxIsTheRowsBoxInTheRowsColumn)
{
    UiTestWindow w({1000, 700});
    FakeTree tree(Kind::caseTree);
    auto state = fields({file(u"f1"_s, u"a.pdf"_s)});
    state.multiSelectMode = true;
    tree.setState(state);
    auto *title = new FileListTitleArea(&tree);
    w.pageLayout->addWidget(title);
    ASSERT_TRUE(waitUntil([&] { return title->selectAllBox()->isVisible(); }));
    auto *box = title->selectAllBox();
    // The rows draw a 24 px box 13 px into their first column, in the secondary colour.
    EXPECT_EQ(box->size(), QSize(24, 24));
    // The box sits in the middle of the 50 px select slot: (50 - 24) / 2 = 13.
    EXPECT_EQ(box->mapTo(title, QPoint()).x(), 13);
    const QImage shot = box->grab().toImage();
    // Starts at white and takes the darkest grey in the picture, which is the outline. The
    // allowance of 12 covers edges softened by smoothing.
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    EXPECT_LE(darkest, qGray(kMyLightTheme.color(kMyLightTheme.secondaryText).rgb()) + 12);
}

TEST(FileListTitleArea, MoreButtonFollowsTheGate)
{
    UiTestWindow w;
    FakeTree caseTree(Kind::caseTree);
    caseTree.setState(fields({file(u"f1"_s, u"a.pdf"_s)}));
    auto *title = new FileListTitleArea(&caseTree);
    w.pageLayout->addWidget(title);
    // The slot may be missing altogether, so the pointer is tested before its visibility.
    ASSERT_TRUE(waitUntil([&] { return title->moreSlot() && title->moreSlot()->isVisible(); }));
    EXPECT_TRUE(title->moreSlot()->toolTip().isEmpty());
    // setAccess() signals at once, so the slot is checked without waiting. Read access keeps it
    // with an explanation, while no access removes it.
    caseTree.setAccess(AccessType::read);
    ASSERT_TRUE(title->moreSlot());
    EXPECT_EQ(title->moreSlot()->toolTip(), u"Read Access Only"_s);
    caseTree.setAccess(AccessType::none);
    EXPECT_FALSE(title->moreSlot());

    // The user's tree has no menu at its root.
    FakeTree userTree(Kind::userTree);
    // The file is writable, so it is the missing current folder that keeps the menu away.
    userTree.setState(fields({file(u"f1"_s, u"a.pdf"_s, u"ready"_s, {}, u"write"_s)}));
    auto *userTitle = new FileListTitleArea(&userTree);
    w.pageLayout->addWidget(userTitle);
    EXPECT_FALSE(userTitle->moreSlot());
}

TEST(FileListItem, StatusTableAndClicks)
{
    struct Row {
        QString status;
        QString tooltip;
        bool opens;
    };
    // Statuses are compared exactly: "Ready" with a capital neither opens nor has a tooltip, just
    // like the unknown "archived". The list's polling is more lenient and takes "Queue" in any
    // letter case.
    const QList<Row> rows{{u"ready"_s, u"Edit labels"_s, true},
                          {u"queue"_s, u"File in progress"_s, false},
                          {u"failed"_s, u"Upload failed. Please upload again."_s, false},
                          {u"protected"_s, u"Password protected. Please upload again."_s, false},
                          {u"Ready"_s, u""_s, false},
                          {u"archived"_s, u""_s, false}};
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    tree.setState(fields({}));
    QListView view;
    FileListItem item(&tree, nullptr, &view);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.status.toStdString());
        const auto entry = file(u"f"_s, u"a.pdf"_s, row.status);
        EXPECT_EQ(FileListItem::statusTooltip(row.status), row.tooltip);
        EXPECT_EQ(item.canClick(entry), row.opens);
        // Cleared for each row, so the count below is that of this press alone.
        tree.events.clear();
        item.press(entry, FileListItem::Part::name);
        EXPECT_EQ(tree.sent<documents::SelectSourceFileEvent>().size(), row.opens ? 1 : 0);
    }
    // A folder always opens, through a load of that folder.
    item.press(folder(u"d1"_s, u"Scans"_s), FileListItem::Part::name);
    ASSERT_EQ(tree.loads.size(), 1);
    EXPECT_EQ(tree.loads[0].folder->id(), u"d1"_s);
    // Opening from a row asks for fresh contents. The path bar's crumbs load the same folders with
    // useCache set.
    EXPECT_FALSE(tree.loads[0].useCache || tree.loads[0].fullLoading || tree.loads[0].silent);
}

TEST(FileListItem, ALongNameTakesTheRoomItsLabelsLeave)
{
    UiTestWindow w({1600, 800});
    FakeTree tree(Kind::caseTree);
    const QString longName = QString(100, u'n') + u".pdf"_s;
    const auto labelled = file(u"f1"_s, longName, u"ready"_s, {u"MRI"_s});
    const auto plain = file(u"f2"_s, longName);
    // Twelve chips of the same text, chosen to need far more than half of the row.
    const auto manyLabels = file(u"f3"_s, u"a.pdf"_s, u"ready"_s, QList<QString>(12, u"Radiology Report"_s));
    tree.setState(fields({labelled, plain, manyLabels}));
    FileListItem item(&tree, nullptr, w.page);
    const QRect row(0, 0, 1400, 48);
    // 1400 - 110 - 80 = 1210 px for the name and the labels together.
    const int room = row.width() - 110 - 80; // less the date and the actions
    const QFontMetrics metrics(kMyLightTheme.font());
    const int nameNeeds = 24 + 10 + metrics.horizontalAdvance(longName) + 8; // icon, gap, text, margin

    const auto withLabel = item.geometry(row, labelled);
    EXPECT_GE(withLabel.name.width(), nameNeeds) << "the name is shown whole";
    EXPECT_GT(withLabel.labels.width(), 0);
    // Both values are last pixels, not edges: the row ends at 1399, so the labels end at 1319.
    EXPECT_EQ(withLabel.labels.right(), row.right() - 80) << "the chips keep their place at the right";
    // The two areas touch without a gap or an overlap, so no point between them belongs to
    // neither.
    EXPECT_EQ(withLabel.name.right() + 1, withLabel.labels.left());

    const auto without = item.geometry(row, plain);
    // Without labels the name takes all 1210 px.
    EXPECT_EQ(without.name.width(), room);
    EXPECT_TRUE(without.labels.isEmpty());

    // Labels that need more than half of the room keep that half and wrap there.
    const auto crowded = item.geometry(row, manyLabels);
    // Half of 1210 is 605 px, and the name keeps the other half even though "a.pdf" needs much
    // less.
    EXPECT_EQ(crowded.labels.width(), room / 2);
}

TEST(FileListItem, UtcTimeShowsItsUtcDate)
{
    // Late in the evening UTC: the next day in zones east of it, the same day here.
    const QDateTime late(QDate(2024, 3, 7), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(FileListItem::dateText(late), u"2024-03-07"_s);
    // The opposite end of the day: turned into local time west of UTC, this would read 2024-03-06.
    // Together the two times catch a conversion in either direction.
    const QDateTime early(QDate(2024, 3, 7), QTime(0, 30), QTimeZone::utc());
    EXPECT_EQ(FileListItem::dateText(early), u"2024-03-07"_s);
}

TEST(FileListItem, ReadAccessGreysButtonsWhileAReadyFileStillOpens)
{
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    tree.access = AccessType::read;
    const auto ready = file(u"f1"_s, u"a.pdf"_s);
    tree.setState(fields({ready}));
    FileListItem item(&tree, nullptr, w.page);
    item.press(ready, FileListItem::Part::editLabels);
    item.press(ready, FileListItem::Part::remove);
    // Neither an event nor a dialog: under read access a press on these parts stops before the
    // question is asked.
    EXPECT_TRUE(tree.events.isEmpty());
    EXPECT_TRUE(w.host->routes().isEmpty());
    item.press(ready, FileListItem::Part::name);
    EXPECT_EQ(tree.sent<documents::SelectSourceFileEvent>().size(), 1);

    // With write access the bin asks first, and only "Yes" deletes.
    tree.access = AccessType::write;
    // The access was changed without a signal, so the item has to read it from the tree at the
    // time of the press.
    item.press(ready, FileListItem::Part::remove);
    ASSERT_EQ(w.host->routes().size(), 1);
    auto *dialog = qobject_cast<WarningDialog *>(w.host->topRoute()->content());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message(), u"Are you sure you want to remove this file?"_s);
    QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    // The click on "Yes" sends the event directly, so no wait is needed. The dialog alone had sent
    // nothing.
    ASSERT_EQ(tree.sent<documents::DeleteFileEvent>().size(), 1);
    EXPECT_EQ(tree.sent<documents::DeleteFileEvent>()[0].fileId, u"f1"_s);
}

TEST(FileListItem, UserTreeGatesByTheEntrysPermission)
{
    UiTestWindow w;
    FakeTree tree(Kind::userTree);
    // The open folder is writable, so the refusals below can only come from the entries' own
    // permissions.
    tree.setState(fields({}, folder(u"d"_s, u"D"_s, u"write"_s)));
    FileListItem item(&tree, nullptr, w.page);
    const auto blockedFolder = folder(u"d2"_s, u"Locked"_s, u"none"_s);
    // A permission of "none" blocks opening altogether, which the case tree test above never does
    // to a folder.
    EXPECT_FALSE(item.canClick(blockedFolder));
    item.press(blockedFolder, FileListItem::Part::name);
    EXPECT_TRUE(tree.loads.isEmpty());
    // A file without a permission has no delete button.
    const auto bare = file(u"f"_s, u"a.pdf"_s);
    item.press(bare, FileListItem::Part::remove);
    EXPECT_TRUE(w.host->routes().isEmpty());
}

// One row of the button table. The access counts for case trees only, since a user tree goes by
// the permission of the current folder. The expected buttons are written as labelsOf() returns
// them, in order and with the grey mark.
struct ControlCase {
    const char *name;
    Kind kind;
    AccessType access;
    // Empty stands for the root of the tree.
    std::optional<DocumentEntity> current;
    bool fileOpen;
    QStringList buttons;
};

// In the user's tree the folder's place counts as well as its permission. Folder "0" has no
// buttons, and the folder with the user's own id, user-1, offers just New Folder, even when only
// readable. A child of "0" cannot be deleted, whereas a folder below that child can. An open file
// replaces the folder's buttons with its own.
TEST(ControlArea, ButtonSetsPerTwinAccessAndFolderKind)
{
    const auto sub = folder(u"d1"_s, u"Sub"_s, u"write"_s, u"case-top"_s);
    const QList<ControlCase> cases{
        {"case root, write",
         Kind::caseTree,
         AccessType::write,
         std::nullopt,
         false,
         {u"Upload File"_s, u"New Folder"_s}},
        {"case folder, write",
         Kind::caseTree,
         AccessType::write,
         folder(u"d"_s, u"D"_s),
         false,
         {u"Upload File"_s, u"New Folder"_s, u"Delete Folder"_s}},
        {"case folder, read",
         Kind::caseTree,
         AccessType::read,
         folder(u"d"_s, u"D"_s),
         false,
         {u"Upload File (grey)"_s, u"New Folder (grey)"_s, u"Delete Folder (grey)"_s}},
        {"case file, read",
         Kind::caseTree,
         AccessType::read,
         std::nullopt,
         true,
         {u"Download File"_s, u"Delete File (grey)"_s}},
        {"case, none", Kind::caseTree, AccessType::none, std::nullopt, false, {}},
        {"user root", Kind::userTree, AccessType::none, std::nullopt, false, {}},
        {"user cases folder",
         Kind::userTree,
         AccessType::none,
         folder(u"0"_s, u"Cases"_s, u"read"_s),
         false,
         {}},
        {"user cases folder, file", Kind::userTree, AccessType::none, folder(u"0"_s, u"Cases"_s), true, {}},
        {"user folder, read",
         Kind::userTree,
         AccessType::none,
         folder(u"user-1"_s, u"Mine"_s, u"read"_s),
         false,
         {u"New Folder"_s}},
        {"case top folder",
         Kind::userTree,
         AccessType::none,
         folder(u"case-top"_s, u"Carter"_s, u"write"_s, u"0"_s),
         false,
         {u"Upload File"_s, u"New Folder"_s}},
        {"below a case top",
         Kind::userTree,
         AccessType::none,
         sub,
         false,
         {u"Upload File"_s, u"New Folder"_s, u"Delete Folder"_s}},
        {"read folder",
         Kind::userTree,
         AccessType::none,
         folder(u"d"_s, u"D"_s, u"read"_s, u"x"_s),
         false,
         {u"Upload File (grey)"_s, u"New Folder (grey)"_s, u"Delete Folder (grey)"_s}},
        {"none folder",
         Kind::userTree,
         AccessType::none,
         folder(u"d"_s, u"D"_s, u"none"_s, u"x"_s),
         false,
         {}},
        {"no permission", Kind::userTree, AccessType::none, folder(u"d"_s, u"D"_s, {}, u"x"_s), false, {}},
        {"user file open", Kind::userTree, AccessType::none, sub, true, {u"Download File"_s}},
    };
    UiTestWindow w;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTree tree(c.kind);
        tree.access = c.access;
        auto s = fields({}, c.current);
        // fields() never opens a file, so it is set on the state here. The copy is taken before
        // the temporary entry goes away.
        if (c.fileOpen)
            s.selectedSourceFile = *file(u"f1"_s, u"a.pdf"_s).file();
        tree.setState(s);
        ControlArea area(&tree, w.page);
        EXPECT_EQ(labelsOf(area.buttons()), c.buttons);
        // An area without buttons hides itself rather than leave an empty column. isVisibleTo asks
        // about the area itself, whether or not the page is on screen.
        EXPECT_EQ(area.isVisibleTo(w.page), !c.buttons.isEmpty());
    }
}

TEST(ControlArea, NarrowWindowShowsIconsOnlyAndTheColumnFollowsTheWindowsWidth)
{
    UiTestWindow w({470, 600});
    FakeTree tree(Kind::caseTree);
    tree.setState(fields({}));
    auto *area = new ControlArea(&tree);
    w.pageLayout->addWidget(area);
    ASSERT_TRUE(waitUntil([&] { return area->isVisible(); }));
    ASSERT_FALSE(area->buttons().isEmpty());
    // The column is 64 px wide with icons alone and 84 px with labels. The two narrow widths tried
    // are 470 and 479, the wide one 800.
    EXPECT_EQ(area->width(), 64);
    EXPECT_FALSE(area->buttons()[0]->showLabel());
    // With the label gone, the tooltip is what still names the button.
    EXPECT_EQ(area->buttons()[0]->toolTip(), u"Upload File"_s);

    // Only the window's width changes: the fixed-width column hears of it all the same, both ways.
    w.window->resize(800, 600);
    ASSERT_TRUE(waitUntil([&] { return area->width() == 84; }));
    EXPECT_TRUE(area->buttons()[0]->showLabel());
    w.window->resize(479, 600);
    ASSERT_TRUE(waitUntil([&] { return area->width() == 64; }));
    EXPECT_FALSE(area->buttons()[0]->showLabel());
}

TEST(ControlArea, UploadChecksTypesAndTheTotalBeforeQueueing)
{
    QTemporaryDir dir;
    // Files get their real size on disk, because the check under test reads sizes from the paths
    // it is given.
    auto make = [&](const QString &name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size)); // sparse: no disk used
        return f.fileName();
    };
    const auto small = make(u"a.PDF"_s, 10);
    const auto other = make(u"b.exe"_s, 10);
    // Each file is below the limit alone, but together they make 2,100,000,000 bytes, above the
    // two billion allowed.
    const auto big1 = make(u"c.pdf"_s, 1'500'000'000);
    const auto big2 = make(u"d.zip"_s, 600'000'000);

    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    tree.setState(fields({}, folder(u"sub"_s, u"Sub"_s)));
    QStringList picked;
    QList<QPair<QStringList, QString>> uploads;
    tree.setUploads(
        {.pickFiles = [&](QWidget *, const std::function<void(const QStringList &)> &done) { done(picked); },
         .uploadFiles = [&](const QStringList &p, const QString &id) { uploads << qMakePair(p, id); }});
    ControlArea area(&tree, w.page);
    auto *upload = area.buttons()[0];

    picked = {small, other};
    QTest::mouseClick(upload, Qt::LeftButton);
    // The unsupported file is dropped from the pick and the other still goes up, to the open
    // folder.
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].first, QStringList{small});
    EXPECT_EQ(uploads[0].second, u"sub"_s);
    EXPECT_EQ(tree.tracked, QStringList{u"vs_user_case-documents-sidebar-upload-button_clicked"_s});

    picked = {big1, big2};
    QTest::mouseClick(upload, Qt::LeftButton);
    // A pick that is too large is refused whole: the count stays at one, and not even the first
    // file is sent.
    EXPECT_EQ(uploads.size(), 1);
    // Exactly one dialog, so the mixed pick before it left none open.
    ASSERT_EQ(w.host->routes().size(), 1);
    const auto texts = w.host->topRoute()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](QLabel *l) {
        return l->text() == u"The file size should be less than 2 GB."_s;
    }));
}

// The window hands over the name together with a function to answer with, and stays open until
// that is called. The test keeps the function and so decides when the folder counts as made.
TEST(CreateFolderWindow, RequiresANameAndTrimsIt)
{
    UiTestWindow w;
    QStringList created;
    CreateFolderWindow::Answered answer;
    const auto onCreate = [&](const QString &name, CreateFolderWindow::Answered answered) {
        created << name;
        answer = std::move(answered);
    };
    CreateFolderWindow::open(w.page, onCreate);
    auto *window = qobject_cast<CreateFolderWindow *>(w.host->topRoute()->content());
    ASSERT_TRUE(window);
    // Three spaces trim to an empty name, so the window shows its error and never calls onCreate.
    QTest::keyClicks(window->nameField(), u"   "_s);
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    EXPECT_TRUE(window->errorLabel()->isVisible());
    EXPECT_TRUE(created.isEmpty());
    // Only the outer spaces go. The two between the words are part of the name and stay.
    window->nameField()->setText(u"  Medical  Records "_s);
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    EXPECT_EQ(created, QStringList{u"Medical  Records"_s});
    // Open until the folder is made.
    EXPECT_TRUE(window->isWaiting());
    ASSERT_TRUE(answer);
    answer(true);
    EXPECT_TRUE(waitUntil([&] { return w.host->routes().isEmpty(); }));

    CreateFolderWindow::open(w.page, onCreate);
    // The first window is gone by now, so the pointer has to be fetched again from the new route.
    window = qobject_cast<CreateFolderWindow *>(w.host->topRoute()->content());
    window->nameField()->setText(u"x"_s);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    // Still the one name from before: cancelling reports nothing.
    EXPECT_EQ(created.size(), 1);
}

TEST(FilePathArea, CrumbsReopenFromTheCache)
{
    UiTestWindow w;
    FakeTree tree(Kind::userTree);
    const auto a = folder(u"a"_s, u"A"_s, u"write"_s);
    auto s = fields({}, a);
    s.selectedSourceFile = *file(u"f"_s, u"scan.pdf"_s).file();
    s.selectedPage = 3;
    tree.setState(s);
    auto *bar = new FilePathArea(&tree);
    w.pageLayout->addWidget(bar);
    // The path's nullopt entry reads "Root". The open file and its page follow the folders.
    EXPECT_EQ(bar->crumbTexts(), (QStringList{u"Root"_s, u"A"_s, u"scan.pdf"_s, u"page 3"_s}));
    // Only the two folders can be clicked. The file and the page are text at the end of the path,
    // so index 1 is folder A.
    ASSERT_EQ(bar->crumbs().size(), 2);
    QTest::mouseClick(bar->crumbs()[1], Qt::LeftButton);
    ASSERT_EQ(tree.loads.size(), 1);
    EXPECT_EQ(tree.loads[0].folder->id(), u"a"_s);
    EXPECT_TRUE(tree.loads[0].useCache);
    EXPECT_FALSE(tree.loads[0].silent || tree.loads[0].fullLoading);
}

TEST(FoldersView, TileWidthsFollowTheWindow)
{
    // The first entry fixes the pair type and the braced ones are converted to it. Each width lies
    // in a different size step.
    for (const auto &[width, tile] : {std::pair{1000, 150}, {800, 120}, {400, 80}}) {
        SCOPED_TRACE(width);
        UiTestWindow w({width, 600});
        FakeTree tree(Kind::caseTree);
        tree.setState(fields({folder(u"d1"_s, u"One"_s)}));
        auto *view = new FoldersView(&tree);
        w.pageLayout->addWidget(view);
        // The view is given its documents by its owner and does not take them from the tree's
        // state by itself.
        view->setDocuments(tree.state->documents);
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
        EXPECT_EQ(view->tileSize(), tile);
        // The grid's cell has to agree with the size the view reports, or clicks and drops would
        // be matched to the wrong tile.
        EXPECT_EQ(view->grid()->visualRect(view->model()->index(0)).width(), tile);
    }
}

// Plays the part of the window system in a drag. It owns a real file in a temporary directory and
// sends the target the events Qt would, so the directory, and with it the file, lasts as long as
// the fixture.
struct DropFixture {
    QTemporaryDir dir;
    QString path;
    DropFixture()
    {
        path = dir.filePath(u"scan.pdf"_s);
        QFile f(path);
        (void)f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    void drop(QWidget *target, QPoint at)
    {
        // The events only point to this object. That is fine on the stack because sendEvent
        // returns after the target has handled each one. Enter and move come first, as in a real
        // drag.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Drags the file over `at` without letting go.
    void hover(QWidget *target, QPoint at)
    {
        // No leave event follows, so the target goes on treating the file as being over this point
        // after the call returns. That lets an animation run to its end.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
};

TEST(FoldersView, DragLooksChangeOverAMomentNotAtOnce)
{
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    tree.setState(fields({folder(u"d1"_s, u"One"_s), folder(u"d2"_s, u"Two"_s)}));
    auto *view = new FoldersView(&tree);
    w.pageLayout->addWidget(view);
    view->setDocuments(tree.state->documents);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    DropFixture files;
    const auto first = view->grid()->visualRect(view->model()->index(0));
    const auto second = view->grid()->visualRect(view->model()->index(1));

    // An item view takes drags on its viewport, and visualRect gives coordinates of that same
    // viewport.
    files.hover(view->grid()->viewport(), second.center());
    EXPECT_LT(view->highlightOf(u"d2"_s), 1.0) << "the tile turns over 200 ms";
    ASSERT_TRUE(waitUntil([&] { return view->highlightOf(u"d2"_s) == 1.0; }));
    // Moving on: the left tile turns back while the new one turns.
    files.hover(view->grid()->viewport(), first.center());
    // Read right after the move: a value above zero shows that the old tile fades instead of going
    // dark in one step.
    EXPECT_GT(view->highlightOf(u"d2"_s), 0.0);
    ASSERT_TRUE(
        waitUntil([&] { return view->highlightOf(u"d1"_s) == 1.0 && view->highlightOf(u"d2"_s) == 0.0; }));

    // The upload placeholder of an empty folder changes the same way, both ways.
    FileUploadPlaceholder placeholder({});
    placeholder.show();
    // Taken at rest, as the measure for both the shrunken and the restored width.
    const int fullWidth = placeholder.chooseButton()->width();
    placeholder.setDragging(true);
    EXPECT_LT(placeholder.dragProgress(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return placeholder.dragProgress() == 1.0; }));
    // The button shrinks to 95 percent while files are held over it: 200 px would become 190.
    EXPECT_EQ(placeholder.chooseButton()->width(), qRound(fullWidth * 0.95));
    placeholder.setDragging(false);
    EXPECT_GT(placeholder.dragProgress(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return placeholder.dragProgress() == 0.0; }));
    EXPECT_EQ(placeholder.chooseButton()->width(), fullWidth);
}

TEST(FoldersView, ThePlaceholdersFootnoteStaysWholeAndInPlaceWhileFilesAreDragged)
{
    UiTestWindow w;
    FileUploadPlaceholder placeholder({});
    placeholder.show();
    ASSERT_TRUE(waitUntil([&] { return placeholder.isVisible(); }));
    // Paints onto a white image without transparency, so any pixel that is not pure white was
    // drawn by the placeholder.
    const auto render = [&] {
        QImage shot(placeholder.size(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        placeholder.render(&shot);
        return shot;
    };
    const QImage normal = render();
    // The button changes size between the two looks, so its lower edge is taken in both and the
    // comparison starts below the lower one.
    const int normalButtonBottom = placeholder.chooseButton()->geometry().bottom();
    placeholder.setDragging(true);
    ASSERT_TRUE(waitUntil([&] { return placeholder.dragProgress() == 1.0; }));
    const QImage dragging = render();
    const int draggingButtonBottom = placeholder.chooseButton()->geometry().bottom();

    // Below the button in either look only the footnote is drawn: the same pixels in both looks, with
    // white under its last line.
    const int from = std::max(normalButtonBottom, draggingButtonBottom) + 1;
    // Ends as the last row with anything drawn on it. If nothing is found it stays at -1, which
    // fails the first check below.
    int lastInk = -1;
    for (int y = from; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (normal.pixel(x, y) != qRgb(255, 255, 255))
                lastInk = y;
        }
    }
    ASSERT_GT(lastInk, from) << "the footnote is drawn below the button";
    EXPECT_LT(lastInk, normal.height() - 1) << "its last line is not cut by the placeholder's edge";
    // Both cuts start at the same row and have the same size, so a footnote moved by a single
    // pixel makes them differ.
    EXPECT_EQ(normal.copy(0, from, normal.width(), normal.height() - from),
              dragging.copy(0, from, dragging.width(), dragging.height() - from))
        << "the footnote does not move or change while files are dragged";
}

// The place of the drop picks the target folder: a tile stands for its own folder, the space
// around the tiles for the open one. Both count as one tracked upload each.
TEST(FoldersView, DropOnATileVersusBetweenTiles)
{
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    tree.setState(
        fields({folder(u"d1"_s, u"One"_s), folder(u"d2"_s, u"Two"_s)}, folder(u"cur"_s, u"Current"_s)));
    QList<QPair<QStringList, QString>> uploads;
    tree.setUploads({.pickFiles = {}, .uploadFiles = [&](const QStringList &p, const QString &id) {
                         uploads << qMakePair(p, id);
                     }});
    auto *view = new FoldersView(&tree);
    w.pageLayout->addWidget(view);
    view->setDocuments(tree.state->documents);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    DropFixture files;
    const auto second = view->grid()->visualRect(view->model()->index(1));
    files.drop(view->grid()->viewport(), second.center());
    // Past the last tile: the open folder.
    files.drop(view->grid()->viewport(), QPoint(second.right() + 200, second.center().y()));
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[0].second, u"d2"_s);
    EXPECT_EQ(uploads[1].second, u"cur"_s);
    EXPECT_EQ(tree.tracked.count(u"vs_user_case-documents-dragdrop-upload_triggered"_s), 2);

    // Read access takes no drops and shows no highlight.
    tree.setAccess(AccessType::read);
    // The same point that took the first file, so only the changed access can explain that nothing
    // is added.
    files.drop(view->grid()->viewport(), second.center());
    EXPECT_EQ(uploads.size(), 2);
    EXPECT_FALSE(view->dropTarget()->isDragHovering());
}

TEST(FoldersView, EmptyFolderContentPerTwin)
{
    UiTestWindow w;
    struct Case {
        const char *name;
        Kind kind;
        AccessType access;
        std::optional<DocumentEntity> current;
        QString expected; // object name, or empty for nothing
    };
    // The user's own folder gets CreateNewFolder although it is writable, in line with the control
    // column, which offers no upload there. In a case tree the read placeholder is the same object
    // as the writable one, told apart by its tooltip.
    const QList<Case> cases{
        {"case write", Kind::caseTree, AccessType::write, std::nullopt, u"FileUploadPlaceholder"_s},
        {"case read", Kind::caseTree, AccessType::read, std::nullopt, u"FileUploadPlaceholder"_s},
        {"case none", Kind::caseTree, AccessType::none, std::nullopt, u""_s},
        {"user root", Kind::userTree, AccessType::none, std::nullopt, u""_s},
        {"user folder", Kind::userTree, AccessType::none, folder(u"user-1"_s, u"Mine"_s, u"write"_s),
         u"CreateNewFolder"_s},
        {"writable", Kind::userTree, AccessType::none, folder(u"d"_s, u"D"_s, u"write"_s),
         u"FileUploadPlaceholder"_s},
        {"readable", Kind::userTree, AccessType::none, folder(u"d"_s, u"D"_s, u"read"_s),
         u"ReadOnlyRegion"_s},
        {"no permission", Kind::userTree, AccessType::none, folder(u"d"_s, u"D"_s), u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTree tree(c.kind);
        tree.access = c.access;
        tree.setState(fields({}, c.current));
        // Built after the tree, so each pass destroys the view before the tree it reads.
        FoldersView view(&tree, w.page);
        // The list is empty on purpose: this call is what makes the view choose its replacement
        // content.
        view.setDocuments({});
        EXPECT_EQ(view.emptyContent() ? view.emptyContent()->objectName() : QString(), c.expected);
        // Holds for "case read" alone, because the user tree's entries carry their rights in the
        // folder's permission.
        if (c.access == AccessType::read && view.emptyContent()) {
            EXPECT_EQ(view.emptyContent()->toolTip(), u"Read Access Only"_s);
        }
    }
}

// Polling depends on two things, a queued file in the list and a visible view. The manual clock
// makes a minute pass in one call, so the exact tick can be checked.
TEST(FileListView, QueuePollRules)
{
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    // The folder's name is "queue" but it has no file status, so it must not start the polling.
    tree.setState(fields({file(u"f1"_s, u"a.pdf"_s, u"ready"_s), folder(u"d"_s, u"queue"_s)}));
    auto *view = new FileListView(&tree, w.clock, std::chrono::seconds(60));
    w.pageLayout->addWidget(view);
    view->setDocuments(tree.state->documents);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    EXPECT_FALSE(view->isPolling());

    // "Queue" in any letter case polls.
    const QList<DocumentEntity> queued{file(u"f1"_s, u"a.pdf"_s, u"Queue"_s)};
    view->setDocuments(queued);
    EXPECT_TRUE(view->isPolling());
    w.clock->advance(std::chrono::seconds(60));
    EXPECT_EQ(tree.silentReloads, 1);

    // The same ids and statuses leave the interval running: 30 s more completes the next minute.
    w.clock->advance(std::chrono::seconds(30));
    // Comes halfway through the interval. If it restarted the timer, the next tick would be due 30
    // s later than expected and the count below would still be 1.
    view->setDocuments(queued);
    w.clock->advance(std::chrono::seconds(30));
    EXPECT_EQ(tree.silentReloads, 2);

    // A tick while the holder is not loaded sends nothing and keeps polling.
    tree.setState(std::nullopt);
    // The tick does fall due, but FakeTree has no state and so counts no reload.
    w.clock->advance(std::chrono::seconds(60));
    EXPECT_EQ(tree.silentReloads, 2);
    EXPECT_TRUE(view->isPolling());

    // A queued file hidden by the filter is not in the list: no poll.
    tree.setState(fields({file(u"f2"_s, u"b.pdf"_s)}));
    // The list given to the view decides, not what the tree has: a queued file left out of it ends
    // the polling.
    view->setDocuments(tree.state->documents);
    EXPECT_FALSE(view->isPolling());

    // Hidden, the view stops; shown again with a queued file, it starts a new interval.
    view->setDocuments(queued);
    view->hide();
    EXPECT_FALSE(view->isPolling());
    // Nothing hands the documents over again, so the view has to remember that a file in its list
    // is queued.
    view->show();
    EXPECT_TRUE(view->isPolling());
}

// Decides whether a new list counts as a change at all. Names and labels do not, while a new
// status, another order or another length does.
TEST(FileListView, DocumentsChangedCountsIdsAndStatusesOnly)
{
    const QList<DocumentEntity> base{file(u"a"_s, u"A"_s, u"queue"_s), file(u"b"_s, u"B"_s)};
    EXPECT_FALSE(FileListView::documentsChanged(
        base, {file(u"a"_s, u"renamed"_s, u"queue"_s, {u"x"_s}), file(u"b"_s, u"B"_s)}));
    EXPECT_TRUE(
        FileListView::documentsChanged(base, {file(u"a"_s, u"A"_s, u"ready"_s), file(u"b"_s, u"B"_s)}));
    // The same two entries swapped: the lists are compared position by position, so the order
    // matters.
    EXPECT_TRUE(FileListView::documentsChanged(base, {base[1], base[0]}));
    EXPECT_TRUE(FileListView::documentsChanged(base, {base[0]}));
}

// Guards against a full reset of the model when just a status differs.
TEST(FileListView, AStatusChangeRepaintsOneRow)
{
    DocumentListModel model;
    // Filled before the signals are connected, so the first filling is not counted.
    model.setDocuments({file(u"a"_s, u"A"_s, u"queue"_s), file(u"b"_s, u"B"_s, u"queue"_s)});
    int resets = 0;
    QList<int> changed;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Only the first row of the range is kept. With two rows, a range starting at 1 can cover no
    // other row.
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &) { changed << from.row(); });
    model.setDocuments({file(u"a"_s, u"A"_s, u"queue"_s), file(u"b"_s, u"B"_s, u"ready"_s)});
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changed, QList<int>{1});
}

} // namespace
} // namespace vesparo::test
