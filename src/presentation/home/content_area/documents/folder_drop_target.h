#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>

class QAbstractItemView;
class QTimer;
class QVariantAnimation;

namespace vesparo {

class DocumentsTree;

// Files dragged from the desktop onto a grid or list of entries: while drops are on, a folder entry
// under the pointer is the drop zone of that folder, anywhere else the open folder, and the whole area
// shows a light frame. Only local files are taken, always as a copy. The drop records its usage event
// and queues the accepted files through the tree's upload seam.
class FolderDropTarget final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderDropTarget)
public:
    // Leaving and coming back within this keeps the frame: crossing from the list into its header is
    // a leave and an enter.
    static constexpr std::chrono::milliseconds kLeaveDelay{100};

    FolderDropTarget(DocumentsTree *tree, QAbstractItemView *view, QWidget *area);
    ~FolderDropTarget() override;

    bool isDragHovering() const { return m_dragHovering; }
    // The folder under a hovering drag, or empty.
    QString hoveringFolderId() const { return m_hoveringFolderId; }
    // Files are dragged over the area and no folder is under the pointer.
    bool frameShown() const { return m_dragHovering && m_hoveringFolderId.isEmpty(); }
    // How far the frame has faded in: 0 (none) to 1, over 200 ms.
    qreal frameStrength() const;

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
    void updateFrame();

    QPointer<DocumentsTree> m_tree;
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_area;
    bool m_dragHovering = false;
    QString m_hoveringFolderId;
    // The files read while dragging: a source that has quit by the drop no longer answers for them.
    QStringList m_draggedPaths;
    QTimer *m_leaveTimer;
    QWidget *m_frame;
    QVariantAnimation *m_fade;
};

} // namespace vesparo
