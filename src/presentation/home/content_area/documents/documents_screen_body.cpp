/*
 * Builds the widgets of the documents screens, switches between them, and provides the functions
 * for snack bars, downloads and reloads after an upload. The owner picks a page with show() and
 * covers it with setWhiteLayer(). Within the areas, syncBody() chooses the grid, the list or the
 * open file from the tree's loaded state, and runs again on each change of the tree. The file view
 * exists only around an open file, while the grid and the list live as long as the screen.
 */
#include "presentation/home/content_area/documents/documents_screen_body.h"

#include "presentation/components/address_not_opened_dialog.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_path_area.h"
#include "presentation/home/content_area/documents/file_view.h"
#include "presentation/home/content_area/documents/folders_view.h"
#include "presentation/home/content_area/documents/upload_reload_set.h"
#include "presentation/overlay/overlay_host.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Swallows the pointer so that nothing under it can be used while it shows.
class WhiteLayer final : public QWidget {
public:
    explicit WhiteLayer(QWidget *parent)
        : QWidget(parent)
    {
        // Makes the widget paint its style sheet background. An alpha of 179 out of 255 is about
        // 70 percent white, so the covered content still shows faintly.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(u"background: rgba(255, 255, 255, 179);"_s);
        setObjectName(u"documentsWhiteLayer"_s);
    }
};

} // namespace

DocumentsScreenBody::DocumentsScreenBody(DocumentsTree *tree, QWidget *parent, PageImageCache *cache)
    : QWidget(parent)
    , m_tree(tree)
    , m_cache(cache)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_empty = new QWidget(m_pages);
    auto *loadingHolder = new QWidget(m_pages);
    auto *loadingLayout = new QGridLayout(loadingHolder);
    m_loading = new MyCircleLoading(loadingHolder);
    loadingLayout->addWidget(m_loading, 0, 0, Qt::AlignCenter);

    m_areas = new QWidget(m_pages);
    auto *areasLayout = new QHBoxLayout(m_areas);
    areasLayout->setContentsMargins(0, 0, 0, 0);
    areasLayout->setSpacing(0);
    m_control = new ControlArea(tree, m_areas);
    areasLayout->addWidget(m_control, 0);
    auto *column = new QWidget(m_areas);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_path = new FilePathArea(tree, column);
    columnLayout->addWidget(m_path, 0);
    m_bodies = new QStackedWidget(column);
    m_folders = new FoldersView(tree, m_bodies);
    m_list = new FileListView(tree, {}, FileListView::kPollInterval, m_bodies);
    m_bodies->addWidget(m_folders);
    m_bodies->addWidget(m_list);
    columnLayout->addWidget(m_bodies, 1);
    areasLayout->addWidget(column, 1);

    // Added in the order of Shown (nothing, loading, areas), because show() uses the enum's value
    // as the page index. A new page must keep the two orders equal.
    m_pages->addWidget(m_empty);
    m_pages->addWidget(loadingHolder);
    m_pages->addWidget(m_areas);
    m_pages->setCurrentWidget(m_empty);

    // Kept out of the layout so that it can lie over the pages; its geometry is therefore set by
    // hand in setWhiteLayer() and resizeEvent().
    m_whiteLayer = new WhiteLayer(this);
    m_whiteLayer->hide();
    if (tree)
        connect(tree, &DocumentsTree::stateChanged, this, &DocumentsScreenBody::syncBody);
}

DocumentsScreenBody::~DocumentsScreenBody() = default;

FileView *DocumentsScreenBody::fileView() const { return m_fileView; }

void DocumentsScreenBody::show(Shown shown)
{
    // Set before syncBody(), which does nothing unless the areas are shown. Tree changes that
    // arrived while another page was up are caught up by this call.
    m_shown = shown;
    m_pages->setCurrentIndex(int(shown));
    syncBody();
}

void DocumentsScreenBody::setWhiteLayer(bool on)
{
    m_whiteLayer->setGeometry(rect());
    m_whiteLayer->setVisible(on);
    if (on)
        m_whiteLayer->raise();
}

// isVisible() would also be false while the screen itself is not shown; isHidden() depends on the
// layer alone.
bool DocumentsScreenBody::hasWhiteLayer() const { return !m_whiteLayer->isHidden(); }

QWidget *DocumentsScreenBody::currentBody() const
{
    return m_shown == Shown::areas ? m_bodies->currentWidget() : nullptr;
}

void DocumentsScreenBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_whiteLayer->setGeometry(rect());
}

void DocumentsScreenBody::syncBody()
{
    // Without a loaded state the last body stays as it was, since there are no entries to fill it
    // with.
    const DocumentsTreeFields *state = m_tree ? m_tree->loaded() : nullptr;
    if (m_shown != Shown::areas || !state)
        return;
    if (state->selectedSourceFile) {
        // Created for the first open file and reused while the tree goes from one file straight to
        // another. It must be in the stack before it can become the current widget.
        if (!m_fileView) {
            m_fileView = new FileView(m_tree, m_bodies, m_cache);
            connect(m_fileView, &FileView::pageInViewChanged, m_path, &FilePathArea::setPageInView);
            m_bodies->addWidget(m_fileView);
        }
        m_bodies->setCurrentWidget(m_fileView);
        return;
    }
    if (m_fileView) {
        m_bodies->removeWidget(m_fileView);
        // Deletion is deferred so that a signal of the view that led here can still finish. The
        // pointer is cleared at once, otherwise a file opened before the deletion would reuse the
        // dying view.
        m_fileView->deleteLater();
        m_fileView = nullptr;
    }
    // Only the body about to be shown receives the entries. The other one may hold an older list
    // until a change of the browsing type brings it here.
    if (state->browsingType == DocumentBrowsingType::grid) {
        m_folders->setDocuments(state->documents);
        m_bodies->setCurrentWidget(m_folders);
    } else {
        m_list->setDocuments(state->documents);
        m_bodies->setCurrentWidget(m_list);
    }
}

// The order of the tests decides when several marks are set: with both createFolderSuccess and
// deleteFileSuccess, the text about the new folder is returned.
std::optional<QString> documentsSnackBarText(const DocumentsTreeFields &state)
{
    if (state.createFolderSuccess)
        return u"New Folder has been created"_s;
    if (state.deleteFolderSuccess)
        return u"Your Folder has been removed"_s;
    if (state.deleteFileSuccess)
        return u"Your File has been removed"_s;
    if (state.deleteSelectedDocumentsSuccess)
        return u"The Selected Files/Folders have been removed"_s;
    if (state.downloadSelectedDocumentsUrl)
        return u"Starting to download the selected files..."_s;
    if (state.updateMultiFilesLabelsSuccess)
        return u"The Labels of the Selected Files have been updated"_s;
    return std::nullopt;
}

bool openDownloadAddress(QWidget *context, const QString &address, const QString &what)
{
    if (openServiceAddress(address, what))
        return true;
    // StrictMode takes the address as written, without Qt's repair of stray characters.
    showAddressNotOpened(context, what, QUrl(address, QUrl::StrictMode));
    return false;
}

void showDocumentsMessages(QWidget *screen, DocumentsTree &tree, const DocumentsTreeFields &state)
{
    const auto text = documentsSnackBarText(state);
    if (!text)
        return;
    // Said only once the browser has the address: nothing starts without one. The opener may take the
    // address and fail later (xdg-open without a browser): the selection ends only once it opened, and a
    // late failure leaves it, with the address to copy.
    if (state.downloadSelectedDocumentsUrl) {
        // Copied, as `opened` may send an event to the tree, and that can replace the state this
        // reference points into.
        const QString address = *state.downloadSelectedDocumentsUrl;
        // The outcome may come after the screen or the tree is gone, so both are held weakly.
        // Without the tree nothing happens; without the screen the selection still ends, but no
        // snack bar shows.
        const auto opened = [shown = QPointer<QWidget>(screen), held = QPointer<DocumentsTree>(&tree),
                             said = *text](bool done) {
            if (!done || !held)
                return;
            held->send(documents::DownloadOpenedEvent{});
            if (auto *host = shown ? OverlayHost::of(shown) : nullptr)
                host->showSnackBar(said, SnackBarStyle::Normal, std::chrono::seconds(3));
        };
        if (!openServiceAddress(address, kSelectedFilesNotOpened, opened))
            showAddressNotOpened(screen, kSelectedFilesNotOpened, QUrl(address, QUrl::StrictMode));
        return;
    }
    if (auto *host = OverlayHost::of(screen))
        host->showSnackBar(*text, SnackBarStyle::Normal, std::chrono::seconds(3));
}

bool needsUploadReload(const DocumentsTree &tree, const UploadReloadSet *uploads)
{
    const DocumentsTreeFields *state = tree.loaded();
    // An open file postpones the reload: the folder's key stays in the set, and a check after the
    // file is closed finds it again.
    if (!state || state->selectedSourceFile || !uploads)
        return false;
    const auto ids = uploads->reloadFolderIds();
    return ids && ids->contains(tree.folderKey());
}

void runUploadReloadCheck(DocumentsTree &tree, UploadReloadSet *uploads)
{
    if (!needsUploadReload(tree, uploads))
        return;
    // Read before load(), since folderKey() turns empty if the tree leaves its loaded state, and
    // the wrong key would then be removed. The reload skips the cache, whose listing could lack
    // the uploaded files.
    const QString key = tree.folderKey();
    tree.load(tree.loaded()->currentFolder, false, false, false);
    uploads->removeFromReloadFolders(key);
}

} // namespace vesparo
