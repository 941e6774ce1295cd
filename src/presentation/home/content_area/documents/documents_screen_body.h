#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QStackedWidget;

namespace vesparo {

class ControlArea;
class DocumentsTree;
class FileListView;
class FilePathArea;
class FileView;
class FoldersView;
class MyCircleLoading;
class PageImageCache;
class UploadReloadSet;
struct DocumentsTreeFields;

// What both documents screens draw: nothing, the centred loading circle, or the control column at the
// left with the path bar over the body (folder grid, file list or the open file); and the white layer
// that covers it all and takes the pointer while a request runs.
class DocumentsScreenBody final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentsScreenBody)
public:
    enum class Shown { nothing, loading, areas };

    explicit DocumentsScreenBody(DocumentsTree *tree, QWidget *parent = nullptr,
                                 PageImageCache *cache = nullptr);
    ~DocumentsScreenBody() override;

    void show(Shown shown);
    Shown shown() const { return m_shown; }
    void setWhiteLayer(bool on);
    bool hasWhiteLayer() const;

    ControlArea *controlArea() const { return m_control; }
    FilePathArea *pathArea() const { return m_path; }
    FoldersView *foldersView() const { return m_folders; }
    FileListView *fileListView() const { return m_list; }
    // Null while no file is open.
    FileView *fileView() const;
    MyCircleLoading *loadingCircle() const { return m_loading; }
    // The body now on screen (folders, list or file view), null when the areas are not shown.
    QWidget *currentBody() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncBody();

    QPointer<DocumentsTree> m_tree;
    PageImageCache *m_cache;
    Shown m_shown = Shown::nothing;
    QStackedWidget *m_pages;
    QWidget *m_empty;
    MyCircleLoading *m_loading;
    QWidget *m_areas;
    ControlArea *m_control;
    FilePathArea *m_path;
    QStackedWidget *m_bodies;
    FoldersView *m_folders;
    FileListView *m_list;
    QPointer<FileView> m_fileView;
    QWidget *m_whiteLayer;
};

// The snack bar of a loaded state's one-shot flags: the first that holds, in a fixed order; none when
// none holds.
std::optional<QString> documentsSnackBarText(const DocumentsTreeFields &state);
// Shows that snack bar. A batch download's address goes to the browser first: once it opened (the
// opener's outcome known, which with xdg-open comes after it took the address) the selection ends
// (`DownloadOpenedEvent`) and the snack bar shows; when no browser took it or the opener failed later,
// the user gets the address to copy, no snack bar, and keeps the selection.
void showDocumentsMessages(QWidget *screen, DocumentsTree &tree, const DocumentsTreeFields &state);
// Opens a download address from the service in the browser; when none takes it, tells the user with the
// address to copy (`what`: the message). Whether it was opened.
bool openDownloadAddress(QWidget *context, const QString &address, const QString &what);
inline const QString kFileNotOpened = QStringLiteral(
    "The file could not be opened in a browser. Copy its address into a browser to download it.");
inline const QString kSelectedFilesNotOpened =
    QStringLiteral("The download of the selected files could not be opened in a browser. Copy its address "
                   "into a browser to download them.");

// Whether the shown folder waits in the upload queue's reload set: only for a loaded tree with no open
// file and a queue in its loaded state.
bool needsUploadReload(const DocumentsTree &tree, const UploadReloadSet *uploads);
// Reloads the shown folder and removes its key from the set, when the check above holds.
void runUploadReloadCheck(DocumentsTree &tree, UploadReloadSet *uploads);

using DocumentsErrorHandler = std::function<void(const std::exception_ptr &)>;

} // namespace vesparo
