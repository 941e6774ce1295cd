// The documents road end to end: the real start-up and window against the local service in-process,
// driven through the widgets. Sign in, open a case, make a folder, upload a PDF into it with "Upload File",
// watch its row in the upload window and its status in the folder, then open it and scroll its pages.
// With VESPARO_SCREENSHOT_DIR set, each step is saved at 1280 and 800 px wide for a look by eye.
#include "bloc/auth/auth_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "documents/upload_store.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/page_access_shield.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/file_upload/file_upload_list_model.h"
#include "presentation/file_upload/file_upload_window.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_file_dialog.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/file_list_item.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_path_area.h"
#include "presentation/home/content_area/documents/file_view.h"
#include "presentation/home/content_area/documents/folders_view.h"
#include "presentation/overlay/overlay_host.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/screenshots.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

constexpr int kWide = 1280;
constexpr int kNarrow = 800;

class DocumentsRoadTest : public test::RoadFixture {
protected:
    void SetUp() override
    {
        // The referral pop-up is not due on this machine: it would cover the pages.
        QSettings().setValue(u"NextReferralPopupTime"_s,
                             QDateTime::currentDateTime().addYears(1).toString(Qt::ISODateWithMs));
        PageImageCache::setSharedFetcher({});
        RoadFixture::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    void seed() override
    {
        // Pending invitations would open their window over the pages.
        service.store().data().members.removeIf(
            [](const local::MemberRecord &m) { return m.status == u"pending"; });
        service.store().data().caseGrants.removeIf([](const local::CaseGrant &g) { return !g.active; });
    }

    void TearDown() override
    {
        setFilesDialog({});
        RoadFixture::TearDown();
        PageImageCache::setSharedFetcher({});
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    DocumentsManagement *documents() const
    {
        return window->routerView() ? window->routerView()->findChild<DocumentsManagement *>() : nullptr;
    }
    DocumentsScreenBody *body() const { return documents() ? documents()->body() : nullptr; }
    FileUploadWindow *uploadWindow() const { return window->findChild<FileUploadWindow *>(); }

    void signIn()
    {
        startApp({kWide, 800});
        RoadFixture::signIn(local::demoAccount());
    }

    // The window as it is now, at both widths, when screenshots are asked for.
    void shot(const QString &step)
    {
        if (test::screenshotDir().isEmpty())
            return;
        for (const int width : {kWide, kNarrow}) {
            window->resize(width, 800);
            test::saveScreenshot(window.get(), u"documents-road-"_s + step + u'-' + QString::number(width));
        }
        window->resize(kWide, 800);
        ASSERT_TRUE(test::waitForAnimations(window.get()));
    }

    ControlButton *controlButton(const QString &text) const
    {
        if (!body())
            return nullptr;
        for (auto *button : body()->controlArea()->buttons()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // The stored file of the upload, once the service has it.
    const local::FileRecord *storedFile(const QString &name)
    {
        for (const auto &f : service.store().data().files) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }

    // The shown entry called `name`, with its row.
    std::pair<int, const DocumentEntity *> shownEntry(DocumentListModel *model, const QString &name) const
    {
        for (int row = 0; row < model->rowCount(); ++row) {
            const DocumentEntity *entry = DocumentListModel::entryAt(model->index(row, 0));
            if (entry && entry->name() == name)
                return {row, entry};
        }
        return {-1, nullptr};
    }

    // The model of the body on screen: the folder grid or the file list.
    DocumentListModel *shownModel() const
    {
        if (!body())
            return nullptr;
        if (body()->currentBody() == body()->foldersView())
            return body()->foldersView()->model();
        if (body()->currentBody() == body()->fileListView())
            return body()->fileListView()->model();
        return nullptr;
    }
    bool shows(const QString &name) const
    {
        DocumentListModel *model = shownModel();
        return model && !body()->hasWhiteLayer() && shownEntry(model, name).second != nullptr;
    }
    // Clicks the entry called `name` where the body on screen shows it: a tile, or a row's name.
    void openEntry(const QString &name)
    {
        DocumentListModel *model = shownModel();
        ASSERT_TRUE(model);
        const auto [row, entry] = shownEntry(model, name);
        ASSERT_TRUE(entry);
        if (body()->currentBody() == body()->foldersView()) {
            QListView *grid = body()->foldersView()->grid();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(model->index(row, 0)).center());
            return;
        }
        FileListView *list = body()->fileListView();
        const DocumentEntity copy = *entry;
        const QRect rect = list->list()->visualRect(model->index(row, 0));
        QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {},
                          list->rows()->geometry(rect, copy).name.center());
    }

    // From the case list into Carter's documents.
    void openCarter()
    {
        auto *cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
            return cases && cases->content() == CasesScreenDesktop::Content::list;
        }));
        CaseListView *list = cases->list();
        int carter = -1;
        for (int row = 0; row < list->caseModel()->rowCount(); ++row) {
            if (list->caseModel()->cases().at(row).id == u"case-carter"_s)
                carter = row;
        }
        ASSERT_GE(carter, 0);
        const QRect rowRect = list->visualRect(list->caseModel()->index(carter));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rowRect.left() + 40, rowRect.center().y()));
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/case-carter/documents"_s; }));
        ASSERT_TRUE(test::waitUntil([&] {
            return body() && body()->shown() == DocumentsScreenBody::Shown::areas &&
                   !body()->hasWhiteLayer() && controlButton(u"New Folder"_s);
        }));
    }

    QString pdfOfPages(int pages)
    {
        // The local service counts a page per 100,000 bytes.
        const QString path = files.filePath(u"Ward Notes 0412.pdf"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes("%PDF-1.4\n");
        bytes.append(QByteArray(pages * 100'000 - bytes.size(), 'x'));
        f.write(bytes);
        return path;
    }

    QTemporaryDir files;
};

TEST_F(DocumentsRoadTest, MakeAFolderUploadAPdfIntoItThenReadItsPages)
{
    signIn();
    auto *cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
        return cases && cases->content() == CasesScreenDesktop::Content::list;
    }));
    shot(u"1-cases"_s);

    // Open Carter's case from its row.
    CaseListView *list = cases->list();
    int carter = -1;
    for (int row = 0; row < list->caseModel()->rowCount(); ++row) {
        if (list->caseModel()->cases().at(row).id == u"case-carter"_s)
            carter = row;
    }
    ASSERT_GE(carter, 0);
    const QRect rowRect = list->visualRect(list->caseModel()->index(carter));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rowRect.left() + 40, rowRect.center().y()));
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/case-carter/documents"_s; }));
    ASSERT_TRUE(test::waitUntil([&] {
        return body() && body()->shown() == DocumentsScreenBody::Shown::areas && !body()->hasWhiteLayer() &&
               controlButton(u"New Folder"_s);
    }));
    shot(u"2-case-documents"_s);

    // A new folder at the case root.
    QTest::mouseClick(controlButton(u"New Folder"_s), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<CreateFolderWindow>() != nullptr; }));
    QTest::keyClicks(dialog<CreateFolderWindow>()->nameField(), u"  Hospital Records "_s);
    shot(u"3-new-folder-window"_s);
    QTest::mouseClick(dialog<CreateFolderWindow>()->createButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *bar = window->overlay()->currentSnackBar();
        return bar && bar->text() == u"New Folder has been created"_s;
    }));
    ASSERT_TRUE(test::waitUntil([&] { return shows(u"Hospital Records"_s); }));
    shot(u"4-folder-created"_s);
    window->overlay()->clearSnackBars();

    // Into it: an empty folder offers the upload placeholder.
    openEntry(u"Hospital Records"_s);
    ASSERT_TRUE(test::waitUntil([&] {
        return !body()->hasWhiteLayer() && body()->currentBody() == body()->foldersView() &&
               body()->foldersView()->emptyContent() != nullptr && controlButton(u"Upload File"_s);
    }));
    shot(u"5-empty-folder"_s);

    // "Upload File": the dialog gives a 4-page PDF. The completion is held a moment so that the row is
    // seen while it uploads; the service keeps the file queued a few seconds before it is ready.
    const QString pdf = pdfOfPages(4);
    int dialogs = 0;
    setFilesDialog([&](QWidget *, const QString &filter, FilesChosen done) {
        ++dialogs;
        EXPECT_TRUE(filter.contains(u"*.pdf"_s) && filter.contains(u"*.PDF"_s));
        done({pdf});
    });
    service.faults().inject({.path = u"users/{uid}/folders/{folderId}/file/s3/multipart/upload_id/*"_s,
                             .method = "POST",
                             .delayMs = 1500});
    service.store().uploads().setProcessingDelay(std::chrono::seconds(4));
    QTest::mouseClick(controlButton(u"Upload File"_s), Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *w = uploadWindow();
        return w && w->isVisible() && w->model()->rowCount() == 1 &&
               w->model()->uploads().first().status == FileUploadStatus::uploading;
    }));
    const FileUploadEntity first = uploadWindow()->model()->uploads().first();
    EXPECT_EQ(first.filename, u"Ward Notes 0412.pdf"_s);
    EXPECT_EQ(uploadWindow()->title(), u"Uploading Files"_s);
    shot(u"6-uploading"_s);

    ASSERT_TRUE(test::waitUntil(
        [&] {
            auto *w = uploadWindow();
            return w && w->model()->rowCount() == 1 &&
                   w->model()->uploads().first().status == FileUploadStatus::done;
        },
        std::chrono::seconds(15)));
    EXPECT_EQ(uploadWindow()->title(), u"Files Uploaded"_s);
    // The finished upload reloads the shown folder: the file is there, still being processed.
    FileListView *fileList = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        fileList = body()->fileListView();
        if (body()->currentBody() != fileList || body()->hasWhiteLayer())
            return false;
        const auto [row, entry] = shownEntry(fileList->model(), u"Ward Notes 0412.pdf"_s);
        return entry && entry->file()->status == u"queue"_s;
    }));
    ASSERT_TRUE(storedFile(u"Ward Notes 0412.pdf"_s));
    EXPECT_EQ(storedFile(u"Ward Notes 0412.pdf"_s)->pages, 4);
    EXPECT_TRUE(fileList->isPolling());
    shot(u"7-queued"_s);

    // The minute-long poll of queued files, shortened for the test.
    fileList->setPollInterval(std::chrono::milliseconds(200));
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto [row, entry] = shownEntry(fileList->model(), u"Ward Notes 0412.pdf"_s);
            return entry && entry->file()->status == u"ready"_s;
        },
        std::chrono::seconds(15)));
    ASSERT_TRUE(test::waitUntil([&] { return !fileList->isPolling(); }));
    shot(u"8-ready"_s);

    // Open it from its name: the page list and the pages from the service's page images.
    openEntry(u"Ward Notes 0412.pdf"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return body()->fileView() && body()->currentBody() == body()->fileView(); }));
    FileView *fileView = body()->fileView();
    SourceFileViewer *viewer = fileView->viewer();
    ASSERT_TRUE(test::waitUntil([&] { return viewer->itemExtent() > 0 && !viewer->isShowingLoading(); }));
    EXPECT_EQ(fileView->pageList()->model()->rowCount(), 4);
    PageImageCache *cache = PageImageCache::shared();
    const QString page1 = viewer->pageList()->pageUrl(1);
    EXPECT_EQ(page1, service.rootUrl() + u"/storage/pages/"_s + storedFile(u"Ward Notes 0412.pdf"_s)->id +
                         u"/?page=1"_s);
    ASSERT_TRUE(test::waitUntil([&] { return cache->status(page1) == PageImageCache::Status::ready; }));
    shot(u"9-file-open"_s);

    // Scrolling two pages down moves the highlight in the page list and fetches what comes into view.
    viewer->pageList()->verticalScrollBar()->setValue(2 * viewer->itemExtent());
    EXPECT_EQ(viewer->currentPage(), 3);
    EXPECT_EQ(fileView->highlightedPage(), 3);
    const QString page3 = viewer->pageList()->pageUrl(3);
    ASSERT_TRUE(test::waitUntil([&] { return cache->status(page3) == PageImageCache::Status::ready; }));
    shot(u"10-scrolled"_s);
    viewer->pageList()->verticalScrollBar()->setValue(viewer->pageList()->verticalScrollBar()->maximum());
    EXPECT_EQ(fileView->highlightedPage(), 4);
    ASSERT_TRUE(test::waitUntil(
        [&] { return cache->status(viewer->pageList()->pageUrl(4)) == PageImageCache::Status::ready; }));
    shot(u"11-last-page"_s);
}

// A page image that fails shows its retry; closing the file and opening it again fetches it anew and
// the page shows. Scrolling moves the page in the path bar, and signing out empties the page images.
TEST_F(DocumentsRoadTest, AFailedPageShowsAfterTheFileIsOpenedAgainAndSignOutForgetsThePages)
{
    signIn();
    openCarter();
    PageImageCache *cache = PageImageCache::shared();
    // Both pages of the file fail once (the first and the one fetched ahead).
    service.faults().inject(
        {.path = u"storage/pages/file-intake/*"_s, .method = "GET", .count = 2, .status = 500});
    openEntry(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return body()->fileView() && body()->currentBody() == body()->fileView(); }));
    SourceFileViewer *viewer = body()->fileView()->viewer();
    ASSERT_TRUE(test::waitUntil([&] { return viewer->itemExtent() > 0 && !viewer->isShowingLoading(); }));
    const QString page1 = viewer->pageList()->pageUrl(1);
    ASSERT_TRUE(test::waitUntil([&] { return cache->status(page1) == PageImageCache::Status::failed; }));
    shot(u"12-page-failed"_s);

    // Closed from the path bar's root crumb, then opened again.
    QLabel *root = body()->pathArea()->crumbs().first();
    QTest::mouseClick(root, Qt::LeftButton, {}, root->rect().center());
    ASSERT_TRUE(test::waitUntil([&] { return !body()->fileView() && shows(u"Intake Notes.pdf"_s); }));
    openEntry(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] {
        return body()->fileView() && body()->fileView()->viewer()->itemExtent() > 0 &&
               body()->fileView()->viewer()->pageList()->isPageDrawn(1);
    }));
    EXPECT_EQ(service.faults().pending(), 0);
    viewer = body()->fileView()->viewer();
    EXPECT_EQ(body()->pathArea()->crumbTexts().last(), u"page 1"_s);
    viewer->pageList()->verticalScrollBar()->setValue(viewer->pageList()->verticalScrollBar()->maximum());
    EXPECT_EQ(body()->pathArea()->crumbTexts().last(), u"page 2"_s);
    shot(u"13-page-shown-again"_s);

    window->appScope()->authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    EXPECT_EQ(cache->costBytes(), 0);
    EXPECT_EQ(cache->status(page1), PageImageCache::Status::missing);
}

} // namespace
} // namespace vesparo
