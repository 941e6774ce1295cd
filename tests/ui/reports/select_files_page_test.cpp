/*
 * Tests the wizard's file-picking page by itself, placed straight into a test window over a
 * DirectoryBloc. Clicks go to rows, headers and path entries, and the outcome is read mostly from
 * the bloc's loaded state, where the selection and the current folder are kept. Going forward,
 * going back and errors reach the page's callbacks, which only count here. Loading and selecting
 * are not immediate, so the helpers wait for the state they need before a test goes on.
 */
#include "reports_ui_fixture.h"

#include "bloc/directory/directory_bloc.h"
#include "data/repositories/documents_repository.h"
#include "presentation/components/protected_files_warning_dialog.h"
#include "presentation/components/row_check_box.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/reports/build_report/select_files_page.h"
#include "presentation/home/content_area/reports/build_report/source_file_list.h"
#include "presentation/home/content_area/reports/build_report/source_files_browser.h"
#include "utils/my_light_theme.h"

#include "ui/sort_arrows.h"

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace build_report;
using test::waitUntil;

// Uses the base for signing in, the window and the teardown. openReportsTab is not called, so
// `screen` stays null here.
class SelectFilesPageTest : public test::ReportsUiFixture {
protected:
    // Signs in, loads the root of the case and shows the page. A failed ASSERT in this helper, as
    // in the ones below, leaves only the helper and not the test that called it.
    void open(const QString &caseId, QSize size = {1280, 800})
    {
        signInAs(local::demoAccount());
        window = std::make_unique<test::UiTestWindow>(size);
        directory = DirectoryBloc::create<DirectoryBloc>(
            std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl()));
        directory->add(directory::LoadDirectoryEvent{caseId, std::nullopt, true, false});
        page = new SelectFilesPage(
            directory, [this] { ++forwards; }, [this] { ++backs; }, [this](std::exception_ptr) { ++errors; });
        window->pageLayout->addWidget(page);
        ASSERT_TRUE(waitUntil([&] { return loaded() && !loaded()->loading; }));
    }
    void TearDown() override
    {
        // The page uses the directory bloc, so it goes before that is closed. Deleting it also
        // removes it from the window, which the base resets later. If no page was made the pointer
        // is null and the delete does nothing.
        delete page;
        if (directory)
            directory->close();
        ReportsUiFixture::TearDown();
    }

    // Null while the bloc is in another state. The result points into the bloc's current state, so
    // ask again after an event instead of keeping it.
    const directory::DirectoryLoadedState *loaded() const
    {
        return std::get_if<directory::DirectoryLoadedState>(&directory->state());
    }
    FileListView *list() const { return page->browser()->fileListView(); }
    // The row of the shown document named `name`.
    QRect rowOf(const QString &name) const
    {
        auto *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->at(row).name() == name)
                return list()->listView()->visualRect(model->index(row));
        }
        // An empty rectangle is not valid, which is how clickRow notices a name that is not shown.
        return {};
    }
    // Only sends the click. Callers wait for the effect themselves, because a row may be a folder
    // to open, a file to choose or a file that is refused.
    void clickRow(const QString &name)
    {
        const QRect rect = rowOf(name);
        ASSERT_TRUE(rect.isValid()) << name.toStdString();
        QTest::mouseClick(list()->listView()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Works from the folder that shows `name` as a row. Waiting for the name as well as for
    // `loading` keeps the previous folder's finished state from passing as the new one.
    void openFolder(const QString &name)
    {
        clickRow(name);
        ASSERT_TRUE(waitUntil([&] {
            return loaded() && !loaded()->loading && loaded()->currentFolder &&
                   loaded()->currentFolder->name() == name;
        }));
    }
    // Counts the selection across folders, not just the files in the folder on show.
    void waitForSelection(qsizetype count)
    {
        ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->selectedFileIds.size() == count; }));
    }
    ProtectedFilesWarningDialog *protectedDialog() const
    {
        for (auto *route : window->host->routes()) {
            if (auto *d = qobject_cast<ProtectedFilesWarningDialog *>(route->content()))
                return d;
        }
        return nullptr;
    }

    std::shared_ptr<DirectoryBloc> directory;
    QPointer<SelectFilesPage> page;
    int forwards = 0;
    int backs = 0;
    int errors = 0;
};

TEST_F(SelectFilesPageTest, ButtonsFollowTheSelectionWhichSpansFolders)
{
    open(u"case-carter"_s);
    EXPECT_TRUE(page->browser()->showsList()) << "the root holds files";
    EXPECT_EQ(page->leftButton()->text(), u"Go Back"_s);
    EXPECT_EQ(page->selectButton()->text(), u"Select 0 file(s)"_s);
    EXPECT_FALSE(page->selectButton()->isEnabled());
    // With nothing selected the left button goes back, which makes `backs` 1. Near the end of the
    // test the same button clears the selection, and `backs` has to stay 1.
    QTest::mouseClick(page->leftButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    shoot(u"wizard_select_files"_s);

    clickRow(u"Intake Notes.pdf"_s);
    waitForSelection(1);
    EXPECT_EQ(page->leftButton()->text(), u"Clear All Selected"_s);
    EXPECT_EQ(page->selectButton()->text(), u"Select 1 file(s)"_s);
    EXPECT_TRUE(page->selectButton()->isEnabled());

    // Into a folder: the count goes on across folders.
    openFolder(u"Medical Records"_s);
    clickRow(u"MRI Lumbar Spine.pdf"_s);
    waitForSelection(2);
    EXPECT_EQ(page->selectButton()->text(), u"Select 2 file(s)"_s);
    EXPECT_EQ(page->browser()->pathArea()->entries(), (QStringList{u"Documents"_s, u"Medical Records"_s}));
    shoot(u"wizard_select_files_folder"_s);

    // A failed file is refused by a click; "Ready" as some uploads spell it is not pickable either.
    openFolder(u"Imaging Studies"_s);
    clickRow(u"X-Ray Report.pdf"_s);
    clickRow(u"CT Head.pdf"_s);
    // A refused click leaves no state to wait for, so the test lets events run and then checks
    // that the count is still 2: one file from the root and one from Medical Records.
    settle(); // asserts that nothing happens
    EXPECT_EQ(loaded()->selectedFileIds.size(), 2);

    // Back to the root through the path bar, from what was fetched.
    page->browser()->pathArea()->press(0);
    // The root is the loaded state without a current folder.
    ASSERT_TRUE(waitUntil([&] { return loaded() && !loaded()->currentFolder && !loaded()->loading; }));
    QTest::mouseClick(page->selectButton(), Qt::LeftButton);
    EXPECT_EQ(forwards, 1);
    // Files are still selected, so this click clears both of them, although they were chosen in
    // different folders.
    QTest::mouseClick(page->leftButton(), Qt::LeftButton);
    waitForSelection(0);
    EXPECT_EQ(backs, 1) << "clearing is not going back";
}

// Adds the two theme colours to the shared helper's arguments. The call needs its `test::` prefix,
// since the bare name would find this one-argument function.
int arrowGap(QPushButton *header)
{
    return test::arrowGap(header, kMyLightTheme.color(kMyLightTheme.strongText),
                          kMyLightTheme.color(kMyLightTheme.primary));
}

TEST_F(SelectFilesPageTest, EachSortArrowStandsRightAfterItsColumnsName)
{
    open(u"case-carter"_s);
    openFolder(u"Medical Records"_s);
    auto *title = list()->titleArea();
    for (QPushButton *header : {title->dateHeader(), title->filesHeader(), title->labelsHeader()}) {
        SCOPED_TRACE(header->text().toStdString());
        // A header that already carries the arrow is left alone; the others are clicked to sort by
        // their column.
        if (header->icon().isNull())
            QTest::mouseClick(header, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !header->icon().isNull(); }));
        // The click re-lays the title out around the arrow: measured once the layout has given room.
        EXPECT_TRUE(waitUntil(
            [&] { return header->width() >= header->fontMetrics().horizontalAdvance(header->text()) + 24; }));
        // The gap has to be from 1 to 12: zero or less fails the first check, and 13 puts the
        // arrow too far from its name.
        const int gap = arrowGap(header);
        EXPECT_GT(gap, 0) << "name and arrow both drawn, the arrow after the name";
        EXPECT_LE(gap, 12);
    }
}

TEST_F(SelectFilesPageTest, SelectAllTakesOnlyPickableFilesAndTogglesBack)
{
    open(u"case-carter"_s);
    openFolder(u"Medical Records"_s);
    openFolder(u"Imaging Studies"_s);
    auto *title = list()->titleArea();
    // The header's box is drawn as the rows draw theirs, as large and in the middle of the same column.
    QCheckBox *box = title->selectAllBox();
    // The cast gives null for a plain QCheckBox, so this checks the class that draws the box.
    EXPECT_NE(qobject_cast<RowCheckBox *>(box), nullptr);
    EXPECT_EQ(box->size(), QSize(RowCheckBox::kGlyphSize, RowCheckBox::kGlyphSize));
    QListView *rows = list()->listView();
    const QRect firstRow = rows->visualRect(rows->model()->index(0, 0));
    // The box should start half a glyph left of the column's middle. Header and rows are different
    // widgets, so both positions are turned into global coordinates before they are compared.
    const int columnMiddle = firstRow.left() + FileListItem::kCheckWidth / 2;
    EXPECT_EQ(box->mapToGlobal(QPoint(0, 0)).x(),
              rows->viewport()->mapToGlobal(QPoint(columnMiddle - RowCheckBox::kGlyphSize / 2, 0)).x());
    // Wide: the box; nothing here may be picked, so nothing is chosen.
    QTest::mouseClick(title->selectAllBox(), Qt::LeftButton);
    settle(); // asserts that nothing happens
    EXPECT_TRUE(loaded()->selectedFileIds.isEmpty());

    // The path reads Documents, Medical Records, Imaging Studies, so entry 1 is the parent folder.
    page->browser()->pathArea()->press(1);
    ASSERT_TRUE(waitUntil([&] {
        return loaded()->currentFolder && loaded()->currentFolder->name() == u"Medical Records"_s &&
               !loaded()->loading;
    }));
    QTest::mouseClick(title->selectAllBox(), Qt::LeftButton);
    // The folder also has a row for Imaging Studies, but only its two files are chosen.
    waitForSelection(2);
    EXPECT_TRUE(title->selectAllBox()->isChecked());

    // Narrow: the text button, which reads "Unselect All" while all are chosen.
    window->window->resize(560, 800);
    // At 560 px the text button takes over from the box, and the date header and the filter are
    // hidden.
    ASSERT_TRUE(waitUntil([&] { return title->selectAllButton()->isVisible(); }));
    EXPECT_FALSE(title->dateHeader()->isVisible());
    EXPECT_FALSE(title->filterButton()->isVisible());
    EXPECT_EQ(title->selectAllButton()->text(), u"Unselect All"_s);
    shoot(u"wizard_select_files_narrow"_s);
    // Goes from two files to none and back to two, so the button's text and its action are checked
    // in both directions.
    QTest::mouseClick(title->selectAllButton(), Qt::LeftButton);
    waitForSelection(0);
    EXPECT_EQ(title->selectAllButton()->text(), u"Select All"_s);
    QTest::mouseClick(title->selectAllButton(), Qt::LeftButton);
    waitForSelection(2);
}

TEST_F(SelectFilesPageTest, ProtectedFilesStopTheStepWithExactlyThoseFiles)
{
    // A second protected file in the letters folder, so that the warning has to list more than one
    // name. It is put into the store before open() so that the folder's load finds it.
    local::FileRecord extra;
    extra.id = u"file-carter-sealed-2"_s;
    extra.name = u"Sealed Medical Opinion.pdf"_s;
    extra.ownerId = local::demoAccount().userId;
    extra.parentId = u"folder-carter-letters"_s;
    extra.caseId = u"case-carter"_s;
    extra.status = u"protected"_s;
    extra.created = QDateTime::currentDateTimeUtc();
    extra.updated = extra.created;
    service.store().data().files.append(extra);

    open(u"case-carter"_s);
    clickRow(u"Intake Notes.pdf"_s);
    waitForSelection(1);
    openFolder(u"Medical Records"_s);
    QTest::mouseClick(list()->titleArea()->selectAllBox(), Qt::LeftButton);
    // Select all adds to what was chosen elsewhere: one file from the root and two from here make
    // 3.
    waitForSelection(3);
    page->browser()->pathArea()->press(0);
    ASSERT_TRUE(waitUntil([&] { return loaded() && !loaded()->currentFolder && !loaded()->loading; }));
    openFolder(u"Correspondence"_s);
    clickRow(u"Sealed Settlement.pdf"_s);
    waitForSelection(4);
    clickRow(u"Sealed Medical Opinion.pdf"_s);
    // Protected files can be picked like others. The two sealed ones bring the count from 3 to 5,
    // and they are held back only when the step is confirmed.
    waitForSelection(5);

    QTest::mouseClick(page->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return protectedDialog() != nullptr; }));
    auto *names = protectedDialog()->fileList()->model();
    QStringList shown;
    for (int row = 0; row < names->rowCount(); ++row)
        shown << names->index(row, 0).data().toString();
    // Comparing the lists checks the order too, and shows that the three unprotected files are
    // left out.
    EXPECT_EQ(shown, (QStringList{u"Sealed Settlement.pdf"_s, u"Sealed Medical Opinion.pdf"_s}));
    shoot(u"wizard_select_files_protected"_s);
    QTest::mouseClick(protectedDialog()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return protectedDialog() == nullptr; }));
    EXPECT_EQ(forwards, 0) << "the page stays";
    EXPECT_EQ(loaded()->selectedFileIds.size(), 5) << "and the selection too";
}

TEST_F(SelectFilesPageTest, AFailedLoadIsToldOnceAndLeavesOnlyGoBack)
{
    // Set before anything is requested, so that the directory load runs into it. open() is not
    // used because it asserts a loaded state, which this test does not expect.
    service.injectFault({.path = u"users/{uid}/case_folders_and_files"_s, .count = 2, .status = 500});
    signInAs(local::demoAccount());
    window = std::make_unique<test::UiTestWindow>();
    directory = DirectoryBloc::create<DirectoryBloc>(
        std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl()));
    directory->add(directory::LoadDirectoryEvent{u"case-carter"_s, std::nullopt, true, false});
    page = new SelectFilesPage(
        directory, [this] { ++forwards; }, [this] { ++backs; }, [this](std::exception_ptr) { ++errors; });
    window->pageLayout->addWidget(page);
    ASSERT_TRUE(waitUntil([&] { return errors == 1; }));
    // The resize and the repaint give the page reasons to look at the failed state again. The
    // error must not be reported a second time, so the count stays 1.
    window->window->resize(800, 700);
    page->update();
    settle(); // asserts that nothing happens
    EXPECT_EQ(errors, 1);
    // After a failure the browser shows none of its three contents, not even the loading one.
    EXPECT_FALSE(page->browser()->showsList() || page->browser()->showsTiles() ||
                 page->browser()->showsLoading());
    EXPECT_EQ(page->leftButton()->text(), u"Go Back"_s);
    // isVisibleTo leaves the page's own visibility out of it, so this fails unless the button
    // itself is hidden.
    EXPECT_FALSE(page->selectButton()->isVisibleTo(page));
}

TEST_F(SelectFilesPageTest, AFolderOfFoldersShowsTilesAndTheWidthRulesHold)
{
    open(u"case-lopez"_s);
    EXPECT_TRUE(page->browser()->showsTiles());
    EXPECT_EQ(page->browser()->foldersView()->tiles().size(), 1);
    // The widths are taken on both sides of each step: 80 below 480, 120 from 480 to 869 and 150
    // from 870.
    EXPECT_EQ(FoldersView::tileWidth(479), 80);
    EXPECT_EQ(FoldersView::tileWidth(480), 120);
    EXPECT_EQ(FoldersView::tileWidth(869), 120);
    EXPECT_EQ(FoldersView::tileWidth(870), 150);
    // The window is 1280 px wide, which leaves the view in the widest range.
    EXPECT_EQ(page->browser()->foldersView()->tiles().first()->width(), 150);
    shoot(u"wizard_select_files_tiles"_s);
    QTest::mouseClick(page->browser()->foldersView()->tiles().first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return loaded()->currentFolder && !loaded()->loading; }));
    EXPECT_TRUE(page->browser()->showsList()) << "a folder with files is a list, its folders rows too";
    auto *title = list()->titleArea();
    // The labels header and the filter exist from 600 px; the filter only with labels in the folder.
    EXPECT_TRUE(title->labelsHeader()->isVisible());
    EXPECT_TRUE(title->filterButton()->isVisible());
    window->window->resize(600, 800);
    ASSERT_TRUE(waitUntil([&] { return title->labelsHeader()->isVisible(); }));
    EXPECT_FALSE(title->selectAllButton()->isVisible());
    // Rows are spaced apart in the wide layout and touch in the narrow one, where the spacing is
    // 0.
    EXPECT_GT(list()->listView()->spacing(), 0);
    // One pixel below the limit: the labels header goes and the select-all text button appears.
    window->window->resize(599, 800);
    ASSERT_TRUE(waitUntil([&] { return !title->labelsHeader()->isVisible(); }));
    EXPECT_EQ(list()->listView()->spacing(), 0);
    EXPECT_TRUE(title->selectAllButton()->isVisible());
    shoot(u"wizard_select_files_599"_s);
}

} // namespace
} // namespace vesparo
