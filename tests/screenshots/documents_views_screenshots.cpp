// Renders the documents views at a wide and a narrow width to PNG files, for a look by eye. Runs only
// when VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='DocumentsScreenshots.*'
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_path_area.h"
#include "presentation/home/content_area/documents/folders_view.h"
#include "presentation/home/content_area/documents/multi_organize_label_window.h"
#include "presentation/home/content_area/documents/organize_label_window.h"

#include "support/screenshots.h"
#include "ui/documents/documents_views_fixture.h"

#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

using Kind = DocumentsTree::Kind;

// Adds the window's width to the name, for example documents-grid-800, so the two widths do not
// share a picture.
void save(UiTestWindow &w, const QString &name)
{
    saveScreenshot(w.window.get(), name + u"-"_s + QString::number(w.window->width()));
}

// A documents screen's frame: the control area left, the path bar over the body.
QWidget *screen(FakeTree &tree, QWidget *body)
{
    // Made without a parent; the caller adds it to the page's layout, which takes it over.
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ControlArea(&tree));
    auto *column = new QVBoxLayout;
    column->addWidget(new FilePathArea(&tree));
    column->addWidget(body, 1);
    // Only the column has a stretch factor, so it takes the width that the control area leaves.
    // The body does the same for the height below the path bar.
    row->addLayout(column, 1);
    return page;
}

// Needs nothing of its own; it only carries the window width as the parameter.
class DocumentsScreenshots : public ::testing::TestWithParam<int> {};

// Takes two pictures from one window, first a folder with seven subfolders and then an empty one,
// reusing the same grid.
TEST_P(DocumentsScreenshots, FolderGrid)
{
    UiTestWindow w({GetParam(), 720});
    FakeTree tree(Kind::userTree);
    QList<DocumentEntity> folders;
    // The names differ in length on purpose of the picture: the long one shows how a tile treats
    // text that may not fit.
    const QStringList names{u"Medical Records"_s, u"Billing"_s,     u"Imaging and Radiology Reports"_s,
                            u"Correspondence"_s,  u"Depositions"_s, u"Locked"_s,
                            u"Pharmacy"_s};
    // The ids run from d0 to d6. Index 5, the entry named Locked, gets the access none and the
    // others get write, so moving a name in the list also moves which one is locked.
    for (int i = 0; i < names.size(); ++i)
        folders << folder(u"d"_s + QString::number(i), names[i], i == 5 ? u"none"_s : u"write"_s);
    auto s = fields(folders, folder(u"case-top"_s, u"Carter v. Smith"_s, u"write"_s, u"0"_s));
    // The path has three steps: an entry without a folder, then Cases, then the current folder.
    // Dereferencing currentFolder is valid because the line above has just set it.
    s.fullPath = {std::nullopt, folder(u"0"_s, u"Cases"_s), *s.currentFolder};
    tree.setState(s);
    auto *grid = new FoldersView(&tree);
    // The grid is handed its entries separately from the tree's state, so both must get the same
    // list. The same holds when the grid is emptied below.
    grid->setDocuments(folders);
    w.pageLayout->setContentsMargins(0, 0, 0, 0);
    w.pageLayout->addWidget(screen(tree, grid));
    save(w, u"documents-grid"_s);

    // An empty writable folder: the upload placeholder.
    tree.setState(fields({}, folder(u"x"_s, u"Empty"_s, u"write"_s, u"case-top"_s)));
    grid->setDocuments({});
    save(w, u"documents-empty"_s);
}

// Puts one folder and five files into the list, with none to three labels and different status
// texts, so that the row variants can be compared in one picture.
TEST_P(DocumentsScreenshots, FileListWithLabelsAndEveryStatus)
{
    UiTestWindow w({GetParam(), 720});
    FakeTree tree(Kind::caseTree);
    // The last file's status is Ready with a capital, while the first file's is ready, so both
    // spellings appear in the same list.
    QList<DocumentEntity> entries{
        folder(u"d1"_s, u"Older records"_s),
        file(u"f1"_s, u"Discharge summary 2023.pdf"_s, u"ready"_s, {u"Hospital"_s, u"Summary"_s}),
        file(u"f2"_s, u"Radiology report.pdf"_s, u"queue"_s, {u"Imaging"_s}),
        file(u"f3"_s, u"Billing statement.docx"_s, u"failed"_s),
        file(u"f4"_s, u"Pharmacy history.pdf"_s, u"protected"_s,
             {u"Pharmacy"_s, u"Medication"_s, u"Follow-up"_s}),
        file(u"f5"_s, u"Notes.txt"_s, u"Ready"_s),
    };
    auto s = fields(entries, folder(u"d0"_s, u"Medical Records"_s));
    // With multi-select on and only f1 selected, the picture shows a selected row beside
    // unselected ones.
    s.multiSelectMode = true;
    s.selectedDocumentIds = {u"f1"_s};
    tree.setState(s);
    auto *list = new FileListView(&tree, w.clock);
    list->setDocuments(entries);
    w.pageLayout->setContentsMargins(0, 0, 0, 0);
    w.pageLayout->addWidget(screen(tree, list));
    save(w, u"documents-list"_s);
}

// Opens three windows in turn over an otherwise empty page. Each is closed before the next, so
// they do not stack up in the pictures.
TEST_P(DocumentsScreenshots, Windows)
{
    UiTestWindow w({GetParam(), 720});
    FakeTree tree(Kind::caseTree);
    auto s = fields({});
    // The set mixes capitalised labels with the lower-case billing. It has to be in the tree's
    // state before the label windows open, since they are given the tree.
    s.allLabels = LabelSet({u"Hospital"_s, u"Imaging"_s, u"billing"_s, u"Summary"_s, u"Pharmacy"_s});
    tree.setState(s);
    // The callback does nothing, because no folder name is submitted.
    CreateFolderWindow::open(w.page, [](const QString &, const CreateFolderWindow::Answered &) {});
    save(w, u"documents-new-folder"_s);
    w.host->closeAll();

    OrganizeLabelWindow::open(
        w.page, *file(u"f1"_s, u"Discharge summary 2023.pdf"_s, u"ready"_s, {u"Hospital"_s}).file(), &tree);
    save(w, u"documents-label-window"_s);
    w.host->closeAll();

    // Opens with three files carrying two, one and no labels. The returned pointer is kept because
    // the window is filled in before its picture.
    auto *multi = MultiOrganizeLabelWindow::open(
        w.page,
        {*file(u"f1"_s, u"Discharge summary 2023.pdf"_s, u"ready"_s, {u"Hospital"_s, u"Summary"_s}).file(),
         *file(u"f2"_s, u"Radiology report.pdf"_s, u"ready"_s, {u"Imaging"_s}).file(),
         *file(u"f3"_s, u"Notes.txt"_s, u"ready"_s).file()},
        &tree);
    multi->labelField()->setText(u"Urgent"_s);
    // Emitting the signal runs the connected slots directly, with no pointer position or mouse
    // event involved. The text must be set first, so that it is there when they run.
    Q_EMIT multi->addButton()->clicked();
    save(w, u"documents-multi-label-window"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, DocumentsScreenshots, ::testing::Values(1280, 800));

} // namespace
} // namespace vesparo::test
