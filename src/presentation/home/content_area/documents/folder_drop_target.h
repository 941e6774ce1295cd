#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAbstractItemView;

namespace vesparo {

class DocumentsTree;

// Files dragged from the desktop onto a grid or list of entries: while drops are on, a folder entry
// under the pointer is the drop zone of that folder, anywhere else the open folder. Only local files
// are taken. The drop records its usage event and queues the accepted files through the tree's
// upload seam.
class FolderDropTarget final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderDropTarget)
public:
    FolderDropTarget(DocumentsTree *tree, QAbstractItemView *view, QWidget *area);
    ~FolderDropTarget() override;

    bool isDragHovering() const { return m_dragHovering; }
    // The folder under a hovering drag, or empty.
    QString hoveringFolderId() const { return m_hoveringFolderId; }

    // The drop callback: `hoveredFolderId` empty when no folder is under the pointer.
    static void handleFilesDropped(QWidget *context, DocumentsTree &tree, const QStringList &paths,
                                   const QString &hoveredFolderId);

Q_SIGNALS:
    void hoverChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHover(bool hovering, const QString &folderId);
    QString folderAt(QObject *watched, const QPoint &pos) const;

    QPointer<DocumentsTree> m_tree;
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_area;
    bool m_dragHovering = false;
    QString m_hoveringFolderId;
};

} // namespace vesparo
