// Both documents pages as the application builds them, in the signed-in window against the demo service:
// their upload actions record usage events in the service's journal under the page's path, and the list
// makes room for the upload window.
#include "bloc/documents/documents_bloc.h"
#include "bloc/global_documents/global_documents_bloc.h"
#include "presentation/components/address_not_opened_dialog.h"
#include "presentation/components/corner_panel.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/file_upload/upload_dialogs.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_file_dialog.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/file_list_item.h"
#include "presentation/home/content_area/documents/file_list_title_area.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_view.h"
#include "presentation/home/content_area/documents/folders_view.h"
#include "presentation/home/content_area/documents/multi_organize_label_window.h"
#include "presentation/home/documents/global_documents_management.h"
#include "presentation/overlay/snack_bar.h"
#include "utils/my_light_theme.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "ui/contact/contact_page_fixture.h"
#include "ui/drag_events.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

class DocumentsPagesTest : public ContactPageFixture {
protected:
    void SetUp() override
    {
        ContactPageFixture::SetUp();
        // The platform dialog would wait for a person: the pick is closed without a choice.
        setFilesDialog([this](QWidget *, const QString &, FilesChosen) { ++dialogsOpened; });
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        setFilesDialog({});
        setExternalUrlOpener({});
        ContactPageFixture::TearDown();
    }

    DocumentsScreenBody *body() const
    {
        if (!window || !window->routerView())
            return nullptr;
        if (auto *page = window->routerView()->findChild<DocumentsManagement *>())
            return page->body();
        if (auto *page = window->routerView()->findChild<GlobalDocumentsManagement *>())
            return page->screen()->body();
        return nullptr;
    }
    DocumentsTree *tree() const
    {
        return window && window->routerView() ? window->routerView()->findChild<DocumentsTree *>() : nullptr;
    }
    // The tree shows `folderId` (empty: the root), loaded and idle.
    bool showsFolder(const QString &folderId) const
    {
        const DocumentsTreeFields *state = tree() ? tree()->loaded() : nullptr;
        return state && !state->loading && body() && body()->shown() == DocumentsScreenBody::Shown::areas &&
               (state->currentFolder ? state->currentFolder->id() : QString()) == folderId;
    }
    void open(const QString &folderName)
    {
        const DocumentsTreeFields *state = tree()->loaded();
        ASSERT_NE(state, nullptr);
        const auto found = std::find_if(state->documents.cbegin(), state->documents.cend(),
                                        [&](const DocumentEntity &e) { return e.name() == folderName; });
        ASSERT_NE(found, state->documents.cend()) << folderName.toStdString();
        const QString id = found->id();
        tree()->load(*found, false, false, false);
        ASSERT_TRUE(waitUntil([&] { return showsFolder(id); }));
    }
    // The shown folder lists `name`, loaded and idle.
    bool lists(const QString &name) const
    {
        const DocumentsTreeFields *state = tree() ? tree()->loaded() : nullptr;
        return state && !state->loading &&
               std::any_of(state->documents.cbegin(), state->documents.cend(),
                           [&](const DocumentEntity &e) { return e.name() == name; });
    }
    // A new empty folder in the shown one, opened.
    void openNewEmptyFolder(const QString &name)
    {
        tree()->send(documents::CreateFoldersEvent{{name}});
        ASSERT_TRUE(waitUntil([&] { return lists(name); }));
        open(name);
    }

    ControlButton *controlButton(const QString &label) const
    {
        if (!body() || !body()->controlArea())
            return nullptr;
        for (auto *button : body()->controlArea()->buttons())
            if (button->label() == label)
                return button;
        return nullptr;
    }

    QString localFile(const QString &name)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        return file.fileName();
    }
    static void drop(QWidget *on, const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF at(on->width() / 2.0, on->height() - 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &dropped);
    }

    QStringList usageEvents()
    {
        QStringList names;
        for (const auto &event : service.store().data().usageEvents)
            names << event.event + u' ' + event.path;
        return names;
    }
    bool recorded(const QString &line)
    {
        return waitUntil([&] { return usageEvents().contains(line); });
    }

    // Opens the "More" menu of the file list and presses the item `text`; false when it is missing or
    // greyed.
    bool choose(const QString &text)
    {
        FileListView *view = body()->fileListView();
        SafePopupMenuButton *menu = nullptr;
        for (auto *candidate : view->titleArea()->findChildren<SafePopupMenuButton *>())
            if (candidate->button()->isVisible())
                menu = candidate;
        if (!menu)
            return false;
        QTest::mouseClick(menu->button(), Qt::LeftButton);
        if (!waitUntil([&] { return menu->isMenuOpen() && menu->menu()->isVisible(); }))
            return false;
        for (auto *item : menu->menu()->findChildren<QAbstractButton *>()) {
            if (item->text() != text)
                continue;
            const bool enabled = item->isEnabled();
            if (enabled)
                QTest::mouseClick(item, Qt::LeftButton);
            else
                menu->hideMenu();
            return enabled;
        }
        menu->hideMenu();
        return false;
    }
    // Ticks the row of `name` in multi-select mode.
    void tick(const QString &name)
    {
        FileListView *view = body()->fileListView();
        const auto &documents = tree()->loaded()->documents;
        for (qsizetype row = 0; row < documents.size(); ++row) {
            if (documents[row].name() != name)
                continue;
            const QRect rect = view->list()->visualRect(view->model()->index(int(row), 0));
            const QRect box = view->rows()->geometry(rect, documents[row]).check;
            QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, box.center());
            return;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // Opens the file `name` from its row's name.
    void openFile(const QString &name)
    {
        FileListView *view = body()->fileListView();
        const auto &documents = tree()->loaded()->documents;
        for (qsizetype row = 0; row < documents.size(); ++row) {
            if (documents[row].name() != name)
                continue;
            const QRect rect = view->list()->visualRect(view->model()->index(int(row), 0));
            const QRect text = view->rows()->geometry(rect, documents[row]).name;
            QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, text.center());
            ASSERT_TRUE(
                waitUntil([&] { return body()->fileView() && body()->currentBody() == body()->fileView(); }));
            return;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    QStringList storedLabels(const QString &fileId)
    {
        for (const auto &f : service.store().data().files)
            if (f.id == fileId)
                return f.labels;
        return {u"<no such file>"_s};
    }
    QString snackBar() const
    {
        auto *bar = window->overlay()->currentSnackBar();
        return bar ? bar->text() : QString();
    }

    QTemporaryDir files;
    int dialogsOpened = 0;
};

TEST_F(DocumentsPagesTest, TheCasePageRecordsItsThreeUploadActions)
{
    const QString path = u"/home/cases/case-carter/documents"_s;
    start(local::demoAccount(), path);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && controlButton(u"Upload File"_s); }));

    controlButton(u"Upload File"_s)->click();
    EXPECT_TRUE(recorded(u"vs_user_case-documents-sidebar-upload-button_clicked "_s + path));
    EXPECT_EQ(dialogsOpened, 1);

    // A drop of files of no accepted kind is no upload; one with a document is.
    FileListView *list = body()->fileListView();
    ASSERT_TRUE(waitUntil([&] { return list && list->isVisible(); }));
    drop(list->list()->viewport(), {localFile(u"tool.exe"_s)});
    window->overlay()->closeAll();
    drop(list->list()->viewport(), {localFile(u"notes.pdf"_s)});
    EXPECT_TRUE(recorded(u"vs_user_case-documents-dragdrop-upload_triggered "_s + path));
    EXPECT_EQ(usageEvents().filter(u"dragdrop"_s).size(), 1) << usageEvents().join(u'\n').toStdString();
    // The upload's reload of the folder is over before another folder opens.
    ASSERT_TRUE(waitUntil([&] { return lists(u"notes.pdf"_s); }, std::chrono::seconds(10)));

    ASSERT_NO_FATAL_FAILURE(openNewEmptyFolder(u"Empty"_s));
    FileUploadPlaceholder *placeholder = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        placeholder = body()->foldersView()->findChild<FileUploadPlaceholder *>();
        return placeholder && placeholder->isVisible();
    }));
    placeholder->chooseButton()->click();
    EXPECT_TRUE(recorded(u"vs_user_case-documents-placeholder-upload-button_clicked "_s + path));
    EXPECT_EQ(dialogsOpened, 2);
}

// Files dragged over the case's documents from a file manager: the view shows a frame while no folder is
// under the pointer, answers every offer with a copy, and takes the files it was shown while dragging
// even when their source has quit by the drop.
TEST_F(DocumentsPagesTest, FilesDraggedOverTheCasePageAreFramedAndTakenAsACopy)
{
    const QString path = u"/home/cases/case-carter/documents"_s;
    start(local::demoAccount(), path);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    FileListView *view = body()->fileListView();
    QWidget *rows = view->list()->viewport();
    // What the window shows at `at` of the view.
    const auto shown = [&](QPoint at) {
        const QPoint p = view->mapTo(window.get(), at);
        return window->grab(QRect(p, QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    const QPoint border(1, view->height() / 2);
    const QColor plain = shown(border);
    ASSERT_LT(std::abs(plain.blue() - plain.red()), 8) << "a neutral place to see the frame on";
    // The frame's border (30 %) over its fill (5 %), in the accent colour, over what lies under it.
    const QColor accent = QColor::fromRgba(kMyLightTheme.primary);
    const double cover = 1 - 0.95 * 0.70;
    const auto framed = [&] {
        const QColor c = shown(border);
        const auto near = [&](int under, int over, int got) {
            return std::abs(int(std::lround(under * (1 - cover) + over * cover)) - got) <= 10;
        };
        return near(plain.red(), accent.red(), c.red()) && near(plain.green(), accent.green(), c.green()) &&
               near(plain.blue(), accent.blue(), c.blue());
    };
    const auto unframed = [&] {
        const QColor c = shown(border);
        return std::abs(c.blue() - c.red()) < 8;
    };
    const QPoint beside(rows->width() / 2, rows->height() - 2);
    const auto &documents = tree()->loaded()->documents;
    const auto folderRow = std::find_if(documents.cbegin(), documents.cend(),
                                        [](const DocumentEntity &e) { return e.isFolder(); });
    ASSERT_NE(folderRow, documents.cend());
    const QPoint overFolder =
        view->list()->visualRect(view->model()->index(int(folderRow - documents.cbegin()), 0)).center();

    test::DraggedFiles data({localFile(u"framed.pdf"_s)});
    const auto &offer = test::kOfferAllProposingMove;
    ASSERT_EQ(test::dragEnter(rows, beside, &data, offer).action, Qt::CopyAction);
    EXPECT_TRUE(waitUntil(framed));
    test::saveScreenshot(window.get(), u"documents_drop_frame"_s);
    // Over a folder the folder's row is the target, and the frame goes.
    test::dragMove(rows, overFolder, &data, offer);
    EXPECT_TRUE(waitUntil(unframed));
    test::dragMove(rows, beside, &data, offer);
    EXPECT_TRUE(waitUntil(framed));
    // Leaving and coming back at once, as crossing into the list's header does, keeps the frame.
    test::dragLeave(rows);
    test::dragEnter(view, view->titleArea()->geometry().center(), &data, offer);
    processEventsFor(std::chrono::milliseconds(200)); // asserting that the frame stays
    EXPECT_TRUE(framed());
    test::dragLeave(view);
    EXPECT_TRUE(framed()) << "the frame waits a moment before it goes";
    EXPECT_TRUE(waitUntil(unframed));

    for (const auto &o : {test::kOfferCopy, test::kOfferAllProposingMove, test::kOfferAllProposingLink,
                          test::kOfferMoveOnly}) {
        SCOPED_TRACE(o.name);
        const bool copies = o.actions & Qt::CopyAction;
        const auto enter = test::dragEnter(rows, beside, &data, o);
        EXPECT_EQ(enter.proposed, o.proposed);
        const auto move = test::dragMove(rows, beside, &data, o);
        for (const auto &answer : {enter, move}) {
            EXPECT_EQ(answer.accepted, copies);
            EXPECT_EQ(answer.action, copies ? Qt::CopyAction : Qt::IgnoreAction);
        }
        test::dragLeave(rows);
    }

    // The source quits between the last move and the drop.
    test::dragEnter(rows, beside, &data, offer);
    test::dragMove(rows, beside, &data, offer);
    data.sourceQuits();
    const auto dropped = test::dropOn(rows, beside, &data, offer);
    EXPECT_TRUE(dropped.accepted);
    EXPECT_EQ(dropped.action, Qt::CopyAction);
    EXPECT_TRUE(recorded(u"vs_user_case-documents-dragdrop-upload_triggered "_s + path));
    EXPECT_TRUE(waitUntil([&] { return lists(u"framed.pdf"_s); }, std::chrono::seconds(10)));
    EXPECT_TRUE(waitUntil(unframed));
}

TEST_F(DocumentsPagesTest, TheUserPageRecordsItsThreeUploadActions)
{
    const QString path = u"/home/documents"_s;
    start(local::demoAccount(), path);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}); }));
    ASSERT_NO_FATAL_FAILURE(open(u"My Files"_s));
    ASSERT_NO_FATAL_FAILURE(open(u"Forms"_s));
    ASSERT_TRUE(waitUntil([&] { return controlButton(u"Upload File"_s) != nullptr; }));

    controlButton(u"Upload File"_s)->click();
    EXPECT_TRUE(recorded(u"vs_user_global-documents-sidebar-upload-button_clicked "_s + path));

    FileListView *list = body()->fileListView();
    ASSERT_TRUE(waitUntil([&] { return list && list->isVisible(); }));
    drop(list->list()->viewport(), {localFile(u"notes.pdf"_s)});
    EXPECT_TRUE(recorded(u"vs_user_global-documents-dragdrop-upload_triggered "_s + path));
    ASSERT_TRUE(waitUntil([&] { return lists(u"notes.pdf"_s); }, std::chrono::seconds(10)));

    ASSERT_NO_FATAL_FAILURE(openNewEmptyFolder(u"Empty"_s));
    FileUploadPlaceholder *placeholder = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        placeholder = body()->foldersView()->findChild<FileUploadPlaceholder *>();
        return placeholder && placeholder->isVisible();
    }));
    placeholder->chooseButton()->click();
    EXPECT_TRUE(recorded(u"vs_user_global-documents-placeholder-upload-button_clicked "_s + path));
    EXPECT_EQ(dialogsOpened, 2);
}

TEST_F(DocumentsPagesTest, UnderTheUploadWindowTheListFillsThePageAndItsLastRowsScrollOutFromUnderIt)
{
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    QListView *list = body()->fileListView()->list();
    const auto listBottom = [&] {
        return list->viewport()->mapTo(window.get(), QPoint(0, list->viewport()->height())).y();
    };
    const int bottomBefore = listBottom();

    drop(list->viewport(), {localFile(u"notes.pdf"_s)});
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window->findChild<QWidget *>(u"FileUploadWindow"_s);
        return card && card->isVisible();
    }));
    const auto cardTop = [&] { return card->mapTo(window.get(), QPoint(0, 0)).y(); };
    ASSERT_LT(cardTop(), bottomBefore) << "the window lies over the list";
    // The list still fills the page down to its foot (no empty strip above the window)...
    processEventsFor(std::chrono::milliseconds(100)); // asserting that the list keeps its height
    EXPECT_EQ(listBottom(), bottomBefore);
    // ...and scrolled to its end, its last row lies above the window.
    const auto lastRowBottom = [&] {
        const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        return list->viewport()->mapTo(window.get(), last.bottomLeft()).y();
    };
    ASSERT_TRUE(waitUntil([&] {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        return lastRowBottom() < cardTop();
    })) << "the last row ends at "
        << lastRowBottom() << ", the upload window starts at " << cardTop();
    test::saveScreenshot(window.get(), u"documents_list_upload_window"_s);

    // Closed once its upload is done, the window gives the room back.
    auto *panel = qobject_cast<CornerPanel *>(card);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->closeButton()->isEnabled(); }));
    panel->closeButton()->click();
    // No room is kept after the last row: scrolled to the end, the rows reach the foot of the list.
    EXPECT_TRUE(waitUntil([&] {
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        return bar->maximum() == 0 || lastRowBottom() >= listBottom() - 1;
    }));
}

TEST_F(DocumentsPagesTest, TheMoreMenuDeletesAndDownloadsTheSelectionThroughItsItems)
{
    QList<QUrl> opened;
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    const auto state = [&] { return tree()->loaded(); };

    EXPECT_FALSE(choose(u"Delete Selected"_s)) << "greyed outside multi-select mode";
    ASSERT_TRUE(choose(u"Select Multiple"_s));
    ASSERT_TRUE(waitUntil([&] { return state() && state()->multiSelectMode; }));
    tick(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return state()->selectedDocumentIds.size() == 1; }));

    // "No" keeps everything as it was.
    ASSERT_TRUE(choose(u"Delete Selected"_s));
    auto *ask = topDialog<WarningDialog>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->message(), u"Are you sure you want to delete the selected files/folders?"_s);
    EXPECT_EQ(ask->yesButton()->text(), u"Yes"_s);
    EXPECT_EQ(ask->noButton()->text(), u"No"_s);
    QTest::mouseClick(ask->noButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topDialog<WarningDialog>() == nullptr; }));
    processEventsFor(std::chrono::milliseconds(100)); // asserting that nothing is deleted
    EXPECT_TRUE(service.journal().matching(u"users/{uid}/files"_s, "DELETE").isEmpty());
    EXPECT_TRUE(state()->multiSelectMode);
    EXPECT_EQ(state()->selectedDocumentIds.size(), 1);

    // "Yes" deletes the selection and leaves multi-select mode.
    ASSERT_TRUE(choose(u"Delete Selected"_s));
    ask = topDialog<WarningDialog>();
    ASSERT_TRUE(ask);
    QTest::mouseClick(ask->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackBar() == u"The Selected Files/Folders have been removed"_s; }));
    ASSERT_TRUE(waitUntil([&] {
        return state() && !state()->loading && !state()->multiSelectMode &&
               std::none_of(state()->documents.cbegin(), state()->documents.cend(),
                            [](const DocumentEntity &e) { return e.name() == u"Intake Notes.pdf"_s; });
    }));

    // "Download Selected" opens the service's address for the selection in the browser.
    ASSERT_TRUE(choose(u"Select Multiple"_s));
    ASSERT_TRUE(waitUntil([&] { return state()->multiSelectMode; }));
    tick(u"Correspondence"_s);
    ASSERT_TRUE(waitUntil([&] { return state()->selectedDocumentIds.size() == 1; }));
    ASSERT_TRUE(choose(u"Download Selected"_s));
    ASSERT_TRUE(waitUntil([&] { return snackBar() == u"Starting to download the selected files..."_s; }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].scheme() == u"http"_s || opened[0].scheme() == u"https"_s)
        << opened[0].toString().toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return !state()->multiSelectMode && state()->selectedDocumentIds.isEmpty(); }));
    setExternalUrlOpener({});
}

// The window of several files starts from the labels the service holds now: a second "Edit Labels" on
// the same selection after a save (and the reload that follows it) must not write the first one's labels
// away. A file gone from the service leaves the selection at the next reload.
TEST_F(DocumentsPagesTest, ASecondLabelEditOfTheSelectionStartsFromTheSavedLabels)
{
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    const auto state = [&] { return tree()->loaded(); };
    const auto batches = [&] { return service.journal().matching(u"users/{uid}/batch/files"_s, "POST"); };
    const auto labelsWindow = [&] { return topDialog<MultiOrganizeLabelWindow>(); };
    ASSERT_TRUE(choose(u"Select Multiple"_s));
    ASSERT_TRUE(waitUntil([&] { return state() && state()->multiSelectMode; }));
    tick(u"Intake Notes.pdf"_s);
    tick(u"insurance card.tif"_s);
    ASSERT_TRUE(waitUntil([&] { return state()->selectedDocumentIds.size() == 2; }));

    // "Legal" onto every file, saved: the rows show it once the folder is listed again.
    ASSERT_TRUE(choose(u"Edit Labels"_s));
    ASSERT_TRUE(waitUntil([&] { return labelsWindow() != nullptr; }));
    LabelDragData legal(u"Legal"_s);
    QWidget *all = labelsWindow()->dropTarget(MultiOrganizeLabelWindow::kAllFiles);
    QDragEnterEvent enter(all->rect().center(), Qt::CopyAction, &legal, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(all, &enter);
    QDropEvent dropped(all->rect().center(), Qt::CopyAction, &legal, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(all, &dropped);
    QTest::mouseClick(labelsWindow()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return snackBar() == u"The Labels of the Selected Files have been updated"_s; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto *s = state();
        return s && !s->loading && !s->documents.isEmpty() &&
               std::all_of(s->documents.cbegin(), s->documents.cend(), [](const DocumentEntity &e) {
                   return !e.isFile() || e.file()->labels == QList<QString>{u"Legal"_s};
               });
    }));
    EXPECT_EQ(storedLabels(u"file-intake"_s), QStringList{u"Legal"_s});
    EXPECT_EQ(storedLabels(u"file-carter-card"_s), QStringList{u"Legal"_s});
    EXPECT_TRUE(state()->multiSelectMode) << "the selection stays for the next action";

    // Again on the same selection: the window shows "Legal", and a save without a change keeps it.
    ASSERT_TRUE(choose(u"Edit Labels"_s));
    ASSERT_TRUE(waitUntil([&] { return labelsWindow() != nullptr; }));
    EXPECT_EQ(labelsWindow()->labelsOf(u"file-intake"_s), QList<QString>{u"Legal"_s});
    EXPECT_EQ(labelsWindow()->labelsOf(u"file-carter-card"_s), QList<QString>{u"Legal"_s});
    QTest::mouseClick(labelsWindow()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return batches().size() == 2 && state() && !state()->loading; }));
    const QJsonArray sent =
        QJsonDocument::fromJson(batches().last().body).object().value(u"files"_s).toArray();
    ASSERT_EQ(sent.size(), 2);
    for (const auto &file : sent)
        EXPECT_EQ(file.toObject().value(u"labels"_s).toArray(), QJsonArray{u"Legal"_s})
            << file.toObject().value(u"id"_s).toString().toStdString();
    EXPECT_EQ(storedLabels(u"file-intake"_s), QStringList{u"Legal"_s});
    EXPECT_EQ(storedLabels(u"file-carter-card"_s), QStringList{u"Legal"_s});
    ASSERT_TRUE(waitUntil([&] { return labelsWindow() == nullptr; }));

    // The card is deleted elsewhere; the poll's reload no longer lists it, and it leaves the selection.
    service.store().data().files.removeIf(
        [](const local::FileRecord &f) { return f.id == u"file-carter-card"_s; });
    tree()->reloadSilently();
    ASSERT_TRUE(waitUntil([&] { return !lists(u"insurance card.tif"_s) && lists(u"Intake Notes.pdf"_s); }));
    EXPECT_EQ(state()->selectedDocumentIds, QSet<QString>{u"file-intake"_s});
    ASSERT_TRUE(choose(u"Edit Labels"_s));
    ASSERT_TRUE(waitUntil([&] { return labelsWindow() != nullptr; }));
    EXPECT_EQ(labelsWindow()->dropTarget(u"file-carter-card"_s), nullptr);
    EXPECT_EQ(labelsWindow()->labelsOf(u"file-intake"_s), QList<QString>{u"Legal"_s});
}

// Without a browser nothing downloads: both downloads say so with the address to copy, "Download Selected"
// says nothing of a start and keeps the selection, and with a browser the same selection downloads.
TEST_F(DocumentsPagesTest, DownloadsWithoutABrowserGiveTheAddressAndKeepTheSelection)
{
    QList<QUrl> opened;
    bool browserOpens = false;
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return browserOpens;
    });
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    const auto state = [&] { return tree()->loaded(); };
    const auto notOpened = [&] { return topDialog<AddressNotOpenedDialog>(); };

    ASSERT_TRUE(choose(u"Select Multiple"_s));
    ASSERT_TRUE(waitUntil([&] { return state() && state()->multiSelectMode; }));
    tick(u"Correspondence"_s);
    tick(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return state()->selectedDocumentIds.size() == 2; }));
    ASSERT_TRUE(choose(u"Download Selected"_s));
    ASSERT_TRUE(waitUntil([&] { return notOpened() != nullptr; }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().startsWith(service.rootUrl() + u"/content/users/"_s))
        << opened[0].toString().toStdString();
    EXPECT_EQ(notOpened()->message(),
              u"The download of the selected files could not be opened in a browser. Copy its address into a "
              "browser to download them."_s);
    ASSERT_TRUE(notOpened()->addressField());
    EXPECT_EQ(QUrl(notOpened()->addressField()->text()), opened[0]);
    processEventsFor(std::chrono::milliseconds(50)); // asserting that the selection is not ended late
    EXPECT_NE(snackBar(), u"Starting to download the selected files..."_s);
    EXPECT_TRUE(state()->multiSelectMode);
    EXPECT_EQ(state()->selectedDocumentIds.size(), 2);
    QTest::mouseClick(notOpened()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notOpened() == nullptr; }));

    // With a browser the kept selection downloads, and multi-select mode ends.
    browserOpens = true;
    ASSERT_TRUE(choose(u"Download Selected"_s));
    ASSERT_TRUE(waitUntil([&] { return snackBar() == u"Starting to download the selected files..."_s; }));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(
        waitUntil([&] { return !state()->multiSelectMode && state()->selectedDocumentIds.isEmpty(); }));
    EXPECT_EQ(notOpened(), nullptr);

    // "Download File" of an open file.
    browserOpens = false;
    openFile(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return controlButton(u"Download File"_s) && state() && !state()->loading; }));
    QTest::mouseClick(controlButton(u"Download File"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notOpened() != nullptr; }));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].toString(), state()->selectedSourceFile->sourceFile);
    EXPECT_EQ(
        notOpened()->message(),
        u"The file could not be opened in a browser. Copy its address into a browser to download it."_s);
    ASSERT_TRUE(notOpened()->addressField());
    EXPECT_EQ(QUrl(notOpened()->addressField()->text()), opened[2]);
    setExternalUrlOpener({});
}

// Where the desktop opens addresses with xdg-open, xdg-open can take the address and then find no browser:
// that failure comes after the hand-over, and the user is still told, with the address to copy. A stub
// xdg-open first on PATH stands for it; one that succeeds shows nothing.
TEST_F(DocumentsPagesTest, AnXdgOpenThatFailsLateStillGivesTheAddress)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString argsFile = bin.filePath(u"args"_s);
    const QString codeFile = bin.filePath(u"code"_s);
    {
        QFile script(bin.filePath(u"xdg-open"_s));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + argsFile.toUtf8() +
                      "'\nexit \"$(cat '" + codeFile.toUtf8() + "')\"\n"));
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
    const auto setExitCode = [&](int code) {
        QFile::remove(argsFile);
        QFile f(codeFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(code));
    };
    const auto handedOver = [&] {
        QFile f(argsFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    };

    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    const auto state = [&] { return tree()->loaded(); };
    const auto notOpened = [&] { return topDialog<AddressNotOpenedDialog>(); };
    openFile(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return controlButton(u"Download File"_s) && state() && !state()->loading; }));
    const QString address = state()->selectedSourceFile->sourceFile;

    struct Case {
        const char *name;
        int exitCode;
        bool told;
    };
    for (const Case &c :
         {Case{"no browser", 3, true}, Case{"no method", 4, true}, Case{"opened", 0, false}}) {
        SCOPED_TRACE(c.name);
        setExitCode(c.exitCode);
        QTest::mouseClick(controlButton(u"Download File"_s), Qt::LeftButton);
        // xdg-open got the address as its one argument, and has ended.
        ASSERT_TRUE(waitUntil([&] { return handedOver().size() == 2; }));
        EXPECT_EQ(handedOver(), (QStringList{u"1"_s, address}));
        ASSERT_TRUE(waitUntil([&] { return externalUrlOpensWatched() == 0; }));
        if (!c.told) {
            settle(); // asserting that nothing is shown late
            EXPECT_EQ(notOpened(), nullptr);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return notOpened() != nullptr; }));
        EXPECT_EQ(
            notOpened()->message(),
            u"The file could not be opened in a browser. Copy its address into a browser to download it."_s);
        ASSERT_TRUE(notOpened()->addressField());
        EXPECT_EQ(notOpened()->addressField()->text(), address);
        QTest::mouseClick(notOpened()->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return notOpened() == nullptr; }));
    }
}

// An xdg-open first on PATH whose exit code the test sets, standing for a desktop whose opener takes an
// address and may then find no program for it.
class StubOpener {
public:
    StubOpener()
    {
        QFile script(m_bin.filePath(u"xdg-open"_s));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nexit \"$(cat '" + m_bin.filePath(u"code"_s).toUtf8() + "')\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_oldPath);
        exitWith(0);
    }
    ~StubOpener() { qputenv("PATH", m_oldPath); }
    StubOpener(const StubOpener &) = delete;
    StubOpener &operator=(const StubOpener &) = delete;
    void exitWith(int code)
    {
        QFile f(m_bin.filePath(u"code"_s));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::number(code));
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath = qgetenv("PATH");
};

// "Download Selected" ends the selection only once the opener opened the address: one that takes it and
// fails afterwards leaves the ticks, with the address to copy and no word of a download starting.
TEST_F(DocumentsPagesTest, DownloadSelectedKeepsTheSelectionUntilTheOpenerOpenedIt)
{
    StubOpener opener;
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}) && body()->fileListView()->isVisible(); }));
    const auto state = [&] { return tree()->loaded(); };
    const auto notOpened = [&] { return topDialog<AddressNotOpenedDialog>(); };
    ASSERT_TRUE(choose(u"Select Multiple"_s));
    ASSERT_TRUE(waitUntil([&] { return state() && state()->multiSelectMode; }));
    tick(u"Correspondence"_s);
    tick(u"Intake Notes.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return state()->selectedDocumentIds.size() == 2; }));

    opener.exitWith(3);
    ASSERT_TRUE(choose(u"Download Selected"_s));
    ASSERT_TRUE(waitUntil([&] { return notOpened() != nullptr; }));
    EXPECT_EQ(notOpened()->message(), kSelectedFilesNotOpened);
    ASSERT_TRUE(notOpened()->addressField());
    EXPECT_TRUE(notOpened()->addressField()->text().startsWith(service.rootUrl() + u"/content/users/"_s));
    ASSERT_TRUE(waitUntil([&] { return externalUrlOpensWatched() == 0; }));
    settle(); // asserting that the selection is not ended late
    EXPECT_TRUE(state()->multiSelectMode);
    EXPECT_EQ(state()->selectedDocumentIds.size(), 2);
    EXPECT_NE(snackBar(), u"Starting to download the selected files..."_s);
    QTest::mouseClick(notOpened()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notOpened() == nullptr; }));

    // Opened: the download starts and the selection has done its work.
    opener.exitWith(0);
    ASSERT_TRUE(choose(u"Download Selected"_s));
    ASSERT_TRUE(waitUntil([&] { return snackBar() == u"Starting to download the selected files..."_s; }));
    EXPECT_TRUE(
        waitUntil([&] { return !state()->multiSelectMode && state()->selectedDocumentIds.isEmpty(); }));
    EXPECT_EQ(notOpened(), nullptr);
}

// "Contact Us" of the upload error: when no mail program opens the message, now or after the desktop's
// opener took it, the user gets the address to write to.
TEST_F(DocumentsPagesTest, ContactUsWithoutAMailProgramGivesTheAddressToWriteTo)
{
    StubOpener opener;
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsFolder({}); }));
    const auto notOpened = [&] { return topDialog<AddressNotOpenedDialog>(); };
    const QString support = AppConfig::instance().supportEmail();
    ASSERT_FALSE(support.isEmpty());

    enum class Opener { refuses, failsLate };
    for (const Opener how : {Opener::refuses, Opener::failsLate}) {
        SCOPED_TRACE(how == Opener::refuses ? "refused at once" : "failed after taking it");
        QList<QUrl> handed;
        if (how == Opener::refuses) {
            setExternalUrlOpener([&](const QUrl &url) {
                handed << url;
                return false;
            });
        } else {
            setExternalUrlOpener({});
            opener.exitWith(3);
        }
        auto *dialog = new FileTooLargeDialog();
        window->overlay()->showDialog(dialog);
        ASSERT_TRUE(
            waitUntil([&] { return topDialog<FileTooLargeDialog>() == dialog && dialog->isVisible(); }));
        // Clicked where "Contact Us" stands, at the end of its line.
        QLabel *contact = dialog->contactLabel();
        const QFontMetrics metrics(contact->font());
        const int prefix = metrics.horizontalAdvance(u"If you need any support, "_s);
        const int link = metrics.horizontalAdvance(u"Contact Us"_s);
        QTest::mouseClick(contact, Qt::LeftButton, {},
                          QPoint(contact->contentsRect().left() + prefix + link / 2, contact->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return notOpened() != nullptr; }));
        if (how == Opener::refuses) {
            EXPECT_EQ(handed, QList<QUrl>{QUrl(u"mailto:"_s + support)});
        }
        ASSERT_TRUE(notOpened()->addressField());
        EXPECT_EQ(notOpened()->addressField()->text(), support);
        EXPECT_EQ(notOpened()->message(), addressNotOpenedMessage(QUrl(u"mailto:"_s + support)));
        QTest::mouseClick(notOpened()->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return notOpened() == nullptr; }));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return topDialog<FileTooLargeDialog>() == nullptr; }));
    }
}

} // namespace
} // namespace vesparo::test
