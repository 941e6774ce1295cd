/*
 * Checks the windows that assign labels to documents, for one file and for several, and the button
 * that opens the latter. Each test puts a state into a FakeTree, opens a real window on a test
 * page, drives it with clicks, synthetic drops or direct calls, then compares chips and geometry
 * with what is expected. Saving is judged by the events the tree has recorded, so the tests play
 * the part of the backend and set any follow-up state themselves. State has to be set before a
 * window opens, since the first chips are expected from it.
 */
#include "presentation/home/content_area/documents/file_operation_button.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/home/content_area/documents/multi_organize_label_window.h"
#include "presentation/home/content_area/documents/organize_label_window.h"

#include "support/screenshots.h"
#include "ui/documents/documents_views_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

using Kind = DocumentsTree::Kind;

// Encodes chip state as a suffix so that one list comparison covers order, text and flags:
// "billing*" is checked, "Billingx" is removable, and a chip with both would end in "*x".
QStringList chipTexts(const QList<LabelChip *> &chips)
{
    QStringList texts;
    for (auto *c : chips)
        texts << c->text() + (c->isChecked() ? u"*"_s : u""_s) + (c->isRemovable() ? u"x"_s : u""_s);
    return texts;
}

TEST(OrganizeLabelWindow, EveryRowOfChipsShowsInFullUpToThreeHundredThenScrolls)
{
    // Nineteen labels, among them "Imaging" and "imaging". Both must get a chip, or the count
    // awaited further down is never reached.
    const QList<QString> demo{u"Abdomen"_s, u"Billing"_s,   u"Confidential"_s, u"Engagement"_s, u"Imaging"_s,
                              u"imaging"_s, u"Insurance"_s, u"Intake"_s,       u"Labs"_s,       u"Legal"_s,
                              u"Medical"_s, u"Photos"_s,    u"tax"_s,          u"Template"_s,   u"Therapy"_s,
                              u"Wages"_s,   u"Witness"_s,   u"Radiology"_s,    u"Orthopedics"_s};
    QList<QString> many;
    // The number is padded to two digits, giving "Label number 00" to "Label number 79": eighty
    // distinct labels, enough to overflow at each width.
    for (int i = 0; i < 80; ++i)
        many << u"Label number %1"_s.arg(i, 2, 10, QLatin1Char('0'));
    for (const int width : {1280, 800, 470}) {
        for (const auto &labels : {demo, many}) {
            // The traces add width and label count to a failure message, which would otherwise not
            // tell the six combinations apart.
            SCOPED_TRACE(width);
            SCOPED_TRACE(labels.size());
            UiTestWindow w({width, 800});
            FakeTree tree(Kind::caseTree);
            auto s = fields({});
            s.allLabels = LabelSet(labels);
            tree.setState(s);
            auto *window = OrganizeLabelWindow::open(w.page, *file(u"f1"_s, u"scan.pdf"_s).file(), &tree);
            ASSERT_TRUE(window);
            ASSERT_TRUE(
                waitUntil([&] { return window->isVisible() && window->chips().last()->isVisible(); }));
            // The user's labels arrive while the window shows (it asks for them as it opens): the chips
            // are built anew.
            auto again = s;
            // One label more than before makes the rebuild detectable by count: 19 becomes 20, and
            // 80 becomes 81.
            again.allLabels = LabelSet(labels + QList<QString>{u"Arrived Later"_s});
            tree.setState(again);
            ASSERT_TRUE(waitUntil([&] { return window->chips().size() == labels.size() + 1; }));
            ASSERT_TRUE(waitUntil([&] { return window->chips().last()->isVisible(); }));
            QCoreApplication::processEvents();
            auto *scroll = window->findChild<QScrollArea *>();
            // Fetched only after the rebuild, because a chip pointer taken earlier may belong to
            // the replaced set.
            auto *last = window->chips().last();
            // The chip's bottom edge in viewport coordinates; a value above the viewport's height
            // means the last row is at least partly hidden.
            const int lastBottom = last->mapTo(scroll->viewport(), QPoint(0, last->height())).y();
            // The limit of 30 only tells the two lists apart (19 and 80). The short one must fit
            // without scrolling, the long one must stop growing at exactly 300.
            if (labels.size() < 30)
                EXPECT_LE(lastBottom, scroll->viewport()->height()) << "the last row is not cut";
            else
                EXPECT_EQ(scroll->height(), 300);
        }
    }
}

TEST(OrganizeLabelWindow, OrderOfLabelsAndANewChip)
{
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    auto s = fields({});
    s.allLabels = LabelSet({u"Imaging"_s, u"billing"_s, u"Surgery"_s});
    tree.setState(s);
    // The file names Surgery before billing, yet the selection is expected to start in the chips'
    // order, which ignores letter case.
    const auto f = *file(u"f1"_s, u"scan.pdf"_s, u"ready"_s, {u"Surgery"_s, u"billing"_s}).file();
    auto *window = OrganizeLabelWindow::open(w.page, f, &tree);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->selectedLabels(), (QList<QString>{u"billing"_s, u"Surgery"_s}));
    EXPECT_EQ(chipTexts(window->chips()), (QStringList{u"billing*"_s, u"Imaging"_s, u"Surgery*"_s}));

    // Off and on again moves a label to the end; an added one follows.
    window->toggle(u"billing"_s);
    // The selection goes from billing, Surgery to Surgery, then Surgery, Imaging, and finally
    // Surgery, Imaging, billing.
    window->toggle(u"Imaging"_s);
    window->toggle(u"billing"_s);
    QTest::mouseClick(window->addChip(), Qt::LeftButton);
    EXPECT_TRUE(window->isAddingLabel());
    // The field is still empty, so this save must show the error and leave the input open for the
    // next attempt.
    QTest::mouseClick(window->saveLabelButton(), Qt::LeftButton);
    EXPECT_TRUE(window->errorLabel()->isVisibleTo(window));
    // Outer spaces are dropped but the two inner ones stay, so the label becomes "imaging  x". Its
    // chip appears already checked, in sorted position.
    window->labelField()->setText(u"  imaging  x "_s);
    QTest::mouseClick(window->saveLabelButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isAddingLabel());
    // Differing only in letter case: a second chip.
    EXPECT_EQ(chipTexts(window->chips()),
              (QStringList{u"billing*"_s, u"Imaging*"_s, u"imaging  x*"_s, u"Surgery*"_s}));
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    const auto sent = tree.sent<documents::UpdateFileLabelsEvent>();
    ASSERT_EQ(sent.size(), 1);
    // The event carries the order of selection, while the chips above stay sorted.
    EXPECT_EQ(sent[0].labels, (QList<QString>{u"Surgery"_s, u"Imaging"_s, u"billing"_s, u"imaging  x"_s}));
    // Open until the tree says the labels are stored.
    EXPECT_TRUE(window->isWaiting());
    EXPECT_FALSE(window->saveButton()->isEnabled());
    // Copies the current state and changes only the success flag, so the window sees nothing else
    // move before it closes its route.
    auto stored = *tree.state;
    stored.updateFileLabelsSuccess = true;
    tree.setState(stored);
    EXPECT_TRUE(waitUntil([&] { return w.host->routes().isEmpty(); }));
}

// Shared setup: file a carries Imaging, file b carries nothing, and the pool offers Imaging and
// billing. A drop can therefore meet both a file that has the label and one that lacks it.
class MultiLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = fields({});
        s.allLabels = LabelSet({u"Imaging"_s, u"billing"_s});
        tree.setState(s);
        files = {*file(u"a"_s, u"a.pdf"_s, u"ready"_s, {u"Imaging"_s}).file(),
                 *file(u"b"_s, u"b.pdf"_s, u"ready"_s, {}).file()};
        window = MultiOrganizeLabelWindow::open(w.page, files, &tree);
        // A fatal failure here makes GoogleTest skip the test body, so tests may use the pointer
        // unchecked.
        ASSERT_TRUE(window);
    }
    // Imitates a drag by sending enter and then drop to the centre of the target, the order Qt
    // itself uses. sendEvent returns after delivery, so the events can live on the stack, and the
    // caller keeps ownership of the mime data.
    void drop(QWidget *target, QMimeData *mime)
    {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
    }

    UiTestWindow w;
    FakeTree tree{Kind::userTree};
    QList<FileEntity> files;
    MultiOrganizeLabelWindow *window = nullptr;
};

TEST_F(MultiLabels, DropOnAllFilesAddsOnlyWhereMissing)
{
    LabelDragData imaging(u"Imaging"_s);
    // File a already has Imaging and must not list it twice; only b changes.
    drop(window->dropTarget(MultiOrganizeLabelWindow::kAllFiles), &imaging);
    EXPECT_EQ(window->labelsOf(u"a"_s), QList<QString>{u"Imaging"_s});
    EXPECT_EQ(window->labelsOf(u"b"_s), QList<QString>{u"Imaging"_s});
    LabelDragData billing(u"billing"_s);
    drop(window->dropTarget(u"a"_s), &billing);
    // A dropped label goes to the end, so the file's own order is kept rather than sorted.
    EXPECT_EQ(window->labelsOf(u"a"_s), (QList<QString>{u"Imaging"_s, u"billing"_s}));
    EXPECT_EQ(window->labelsOf(u"b"_s), QList<QString>{u"Imaging"_s});
    EXPECT_TRUE(window->hoverTarget().isEmpty());
}

TEST_F(MultiLabels, ExternalDropChangesNothing)
{
    QMimeData text;
    text.setText(u"Imaging"_s);
    // Text and data name different labels, so reading either one would show: "Imaging" would
    // appear on b, "billing" on both files.
    text.setData(LabelDragData::kMimeType, "billing"); // even with our type's name, from outside
    drop(window->dropTarget(MultiOrganizeLabelWindow::kAllFiles), &text);
    drop(window->dropTarget(u"b"_s), &text);
    EXPECT_EQ(window->labelsOf(u"a"_s), QList<QString>{u"Imaging"_s});
    EXPECT_TRUE(window->labelsOf(u"b"_s).isEmpty());
}

TEST_F(MultiLabels, NewLabelsAndSaveSendsEveryFile)
{
    window->labelField()->setText(u"  Billing "_s);
    QTest::mouseClick(window->addButton(), Qt::LeftButton);
    EXPECT_EQ(window->newLabels(), QList<QString>{u"Billing"_s});
    // Letter case makes "Billing" a label of its own beside "billing", and only the newly typed
    // one is removable. It sits at index 1, which the removal below relies on.
    EXPECT_EQ(chipTexts(window->poolChips()), (QStringList{u"billing"_s, u"Billingx"_s, u"Imaging"_s}));
    LabelDragData dragged(u"Billing"_s);
    drop(window->dropTarget(u"b"_s), &dragged);
    // Removed from the pool, it stays on the file it was dropped on.
    Q_EMIT window->poolChips()[1]->removePressed();
    EXPECT_TRUE(window->newLabels().isEmpty());
    window->removeLabel(u"a"_s, u"Imaging"_s);
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    const auto sent = tree.sent<documents::UpdateMultiFileLabelsEvent>();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].files, files);
    EXPECT_EQ(sent[0].labelsByFileId.value(u"a"_s), QList<QString>{});
    // value() also returns an empty list for a missing key, so only contains() proves that a was
    // sent with its labels cleared.
    EXPECT_TRUE(sent[0].labelsByFileId.contains(u"a"_s));
    EXPECT_EQ(sent[0].labelsByFileId.value(u"b"_s), QList<QString>{u"Billing"_s});
}

TEST(MultiOrganizeLabelWindow, AtFourHundredSeventyLongChipsAndNamesStayWithinTheWindow)
{
    UiTestWindow w(QSize(470, 800));
    FakeTree tree{Kind::caseTree};
    const QString longLabel = u"Independent medical examination with supplementary radiology addendum"_s;
    const QString longName = u"Discharge summary and follow-up correspondence, Saint Mary's 2023-2024.pdf"_s;
    auto s = fields({});
    s.allLabels = LabelSet({u"Imaging"_s, longLabel});
    tree.setState(s);
    const QList<FileEntity> files{*file(u"a"_s, longName, u"ready"_s, {longLabel, u"Imaging"_s}).file(),
                                  *file(u"b"_s, u"b.pdf"_s, u"ready"_s, {}).file()};
    auto *window = MultiOrganizeLabelWindow::open(w.page, files, &tree);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible() && window->width() > 0; }));
    processEventsFor(std::chrono::milliseconds(50)); // the layout settles over a few turns
    // Taken before the geometry checks, so a picture exists even when one of them fails.
    saveScreenshot(w.window.get(), u"multi_labels_470"_s);

    // Nothing scrolls sideways: not the window's frame, not the pool, not the file boxes.
    for (auto *area : w.window->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible())
            continue;
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
        // A bar can be hidden while the content is still too wide; a maximum of 0 shows there is
        // nothing to scroll to.
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << area->objectName().toStdString();
    }
    const QRect room = w.window->rect();
    // Brings widgets with different parents into the main window's coordinates, so their
    // rectangles can be compared.
    const auto inWindow = [&](QWidget *widget) {
        return QRect(widget->mapTo(w.window.get(), QPoint(0, 0)), widget->size());
    };
    EXPECT_TRUE(room.contains(inWindow(window))) << "the window fits the main window";
    // Every chip lies within the visible part of its column, the long ones cut with "…".
    const auto chips = window->findChildren<LabelChip *>();
    // Two chips in the pool and two on file a. Without this check an empty list would pass the
    // loop unnoticed.
    ASSERT_GE(chips.size(), 4);
    for (auto *chip : chips) {
        if (!chip->isVisible())
            continue;
        const QRect box = inWindow(chip);
        QAbstractScrollArea *view = nullptr;
        // Climbs to the nearest enclosing scroll area, whose viewport is what clips the chip. Only
        // left and right are compared, since a column may scroll vertically.
        for (QWidget *up = chip->parentWidget(); up && !view; up = up->parentWidget())
            view = qobject_cast<QAbstractScrollArea *>(up);
        ASSERT_TRUE(view);
        const QRect shown = inWindow(view->viewport());
        EXPECT_GE(box.left(), shown.left()) << chip->text().toStdString();
        EXPECT_LE(box.right(), shown.right()) << chip->text().toStdString();
        if (chip->text() == longLabel) {
            EXPECT_EQ(chip->toolTip(), longLabel) << "the whole label on hover";
        }
    }
}

TEST(FileOperationButton, ItemsNeedASelectionAndEditLabelsTakesOnlyFiles)
{
    UiTestWindow w;
    FakeTree tree(Kind::caseTree);
    auto s = fields({folder(u"d"_s, u"D"_s), file(u"f"_s, u"a.pdf"_s)});
    tree.setState(s);
    auto *button = new FileOperationButton(&tree);
    w.pageLayout->addWidget(button);
    button->choose(2); // delete, outside multi-select mode
    button->choose(3);
    // Must come before choose(0), which does send an event.
    EXPECT_TRUE(tree.events.isEmpty());
    EXPECT_TRUE(w.host->routes().isEmpty());
    button->choose(0);
    EXPECT_EQ(tree.sent<documents::ToggleMultiSelectMode>().size(), 1);

    // The test switches the mode on itself and selects just a folder, the case in which no file is
    // left to label.
    s.multiSelectMode = true;
    s.selectedDocuments = {folder(u"d"_s, u"D"_s)};
    s.selectedDocumentIds = {u"d"_s};
    tree.setState(s);
    button->choose(1);
    EXPECT_EQ(tree.sent<documents::LoadAllLabelsUnderUserEvent>().size(), 1);
    ASSERT_EQ(w.host->routes().size(), 1);
    // The cast yields null if the top route holds another kind of window, which the next line
    // catches.
    auto *window = qobject_cast<MultiOrganizeLabelWindow *>(w.host->topRoute()->content());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->labelsOf(u"d"_s).isEmpty());
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    const auto sent = tree.sent<documents::UpdateMultiFileLabelsEvent>();
    ASSERT_EQ(sent.size(), 1);
    // Saving still sends one event, but the folder is not passed off as a file.
    EXPECT_TRUE(sent[0].files.isEmpty());
}

} // namespace
} // namespace vesparo::test
