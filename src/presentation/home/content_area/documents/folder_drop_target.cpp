#include "presentation/home/content_area/documents/folder_drop_target.h"

#include "bloc/user_event/user_event_names.h"
#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_tree.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const auto &url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

FolderDropTarget::FolderDropTarget(DocumentsTree *tree, QAbstractItemView *view, QWidget *area)
    : QObject(area)
    , m_tree(tree)
    , m_view(view)
    , m_area(area)
{
    area->setAcceptDrops(true);
    area->installEventFilter(this);
    if (view) {
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->viewport()->installEventFilter(this);
    }
}

FolderDropTarget::~FolderDropTarget() = default;

void FolderDropTarget::setHover(bool hovering, const QString &folderId)
{
    if (hovering == m_dragHovering && folderId == m_hoveringFolderId)
        return;
    m_dragHovering = hovering;
    m_hoveringFolderId = folderId;
    if (m_view)
        m_view->viewport()->update();
    Q_EMIT hoverChanged();
}

QString FolderDropTarget::folderAt(QObject *watched, const QPoint &pos) const
{
    if (!m_view || watched != m_view->viewport())
        return {};
    const auto *entry = DocumentListModel::entryAt(m_view->indexAt(pos));
    return entry && entry->isFolder() ? entry->id() : QString();
}

bool FolderDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!m_tree || !m_tree->dropsEnabled() || localFiles(drag->mimeData()).isEmpty()) {
            drag->ignore();
            setHover(false, {});
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        setHover(true, folderAt(watched, drag->position().toPoint()));
        return true;
    }
    case QEvent::DragLeave:
        setHover(false, {});
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const auto folderId = folderAt(watched, drop->position().toPoint());
        setHover(false, {});
        if (!m_tree || !m_tree->dropsEnabled()) {
            drop->ignore();
            return true;
        }
        const auto paths = localFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        handleFilesDropped(m_area, *m_tree, paths, folderId);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void FolderDropTarget::handleFilesDropped(QWidget *context, DocumentsTree &tree, const QStringList &paths,
                                          const QString &hoveredFolderId)
{
    const QStringList kinds = FileUploadUtils::documentExtensions();
    const auto check = FileUploadUtils::checkFiles(paths, kinds);
    switch (check.outcome) {
    case FileUploadUtils::DropCheck::Outcome::unsupportedType:
        FileUploadUtils::showUnsupportedFileTypePopup(context, kinds);
        return;
    case FileUploadUtils::DropCheck::Outcome::tooLarge:
        FileUploadUtils::showFileTooLargePopup(context);
        return;
    case FileUploadUtils::DropCheck::Outcome::accepted:
        break;
    }
    // Only a drop that passed the checks counts as an upload.
    tree.track(user_event_names::kCaseDocumentsDragdropUploadTriggered,
               user_event_names::kGlobalDocumentsDragdropUploadTriggered);
    if (!tree.loaded())
        return;
    const auto target = hoveredFolderId.isEmpty() ? tree.folderKey() : hoveredFolderId;
    if (tree.uploads().uploadFiles)
        tree.uploads().uploadFiles(check.kept, target);
}

} // namespace vesparo
