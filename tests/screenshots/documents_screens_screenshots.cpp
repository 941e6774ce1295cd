// Renders the documents screens and the page viewer at a wide and a narrow width to PNG files, for a
// look by eye. Runs only when VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='DocumentsScreenShots.*'
#include "documents/page_image.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/file_view.h"
#include "presentation/home/documents/global_documents_management.h"

#include "support/screenshots.h"
#include "ui/documents/documents_views_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

// Joins the name and the window's width with a hyphen, for example case-documents-grid-1280, so
// the runs at different widths keep separate pictures.
void save(UiTestWindow &w, const QString &name)
{
    saveScreenshot(w.window.get(), name + u"-"_s + QString::number(w.window->width()));
}

// The parameter is the window width. GoogleTest makes a new fixture for each test and width, so
// each run starts with its own cache. As a member, the cache outlives the window and screen that a
// test body creates.
class DocumentsScreenShots : public ::testing::TestWithParam<int> {
protected:
    // Answers every page with the local service's drawing, at once.
    PageImageCache cache{[](const QString &url, std::function<void(std::optional<QByteArray>)> done) {
        // Takes the text after the last equals sign as the page id: a URL ending in id=7 gives 7.
        // Text that is not a number gives 0. The callback runs before the fetch returns, so there
        // is no network reply to wait for.
        done(local::pageImagePng(url.section(u'=', -1).toLongLong()));
    }};
};

// Leads one screen through five states in order. Later steps copy the tree's current state and
// change a few fields, so moving or dropping a step changes the pictures after it.
TEST_P(DocumentsScreenShots, CaseScreenStates)
{
    UiTestWindow w({GetParam(), 760});
    FakeTree tree(DocumentsTree::Kind::caseTree);
    auto *screen = new DocumentsManagement(
        u"case-1"_s, &tree, [] { return std::optional(false); }, nullptr, [](const std::exception_ptr &) {},
        nullptr, &cache);
    w.pageLayout->addWidget(screen);
    // Writes the flag directly, so the signal has to be emitted by hand for the screen to hear of
    // it.
    tree.loadingState = true;
    Q_EMIT tree.stateChanged();
    save(w, u"case-documents-loading"_s);

    tree.setState(
        fields({folder(u"a"_s, u"Imaging"_s), folder(u"b"_s, u"Billing"_s),
                file(u"f1"_s, u"Discharge summary.pdf"_s), file(u"f2"_s, u"Lab results.pdf"_s, u"queue"_s)}));
    save(w, u"case-documents-grid"_s);

    // Keeps the entries and sets only the loading flag, unlike the first picture, which was
    // loading before any entries were given.
    DocumentsTreeFields busy = *tree.state;
    busy.loading = true;
    tree.setState(busy);
    save(w, u"case-documents-white-layer"_s);

    // The copied state still has loading set from the step before, so it must be cleared here.
    DocumentsTreeFields open = *tree.state;
    open.loading = false;
    // Index 2 is the first file, after the two folders given above. Reordering that list would
    // make this pick another entry, and a folder there would leave no file to dereference. The
    // copy is edited, so the entry in the list stays as it was.
    FileEntity f = *open.documents[2].file();
    f.proxy = u"http://127.0.0.1/storage/pages/f1"_s;
    f.numOfPages = 12;
    open.selectedSourceFile = f;
    open.selectedPage = 1;
    tree.setState(open);
    save(w, u"case-documents-file-open"_s);
    // The file view may be null. The picture is then still taken, but without the zoom.
    if (FileView *view = screen->body()->fileView())
        view->viewer()->openZoom(1);
    save(w, u"case-documents-zoom"_s);
}

TEST_P(DocumentsScreenShots, UserScreenAtTheUserFolder)
{
    UiTestWindow w({GetParam(), 760});
    FakeTree tree(DocumentsTree::Kind::userTree, u"user-1"_s);
    auto *screen = new GlobalDocumentsScreen(&tree, nullptr, nullptr, &cache);
    w.pageLayout->addWidget(screen);
    // The current folder has the same id, user-1, as the one given to the tree, and no entries.
    tree.setState(fields({}, folder(u"user-1"_s, u"My Documents"_s, u"write"_s, u""_s)));
    save(w, u"user-documents-user-folder"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, DocumentsScreenShots, ::testing::Values(1280, 800));

} // namespace
} // namespace vesparo::test
