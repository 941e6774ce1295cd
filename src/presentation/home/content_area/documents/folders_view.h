#pragma once

#include "domain/entities/documents/document_entity.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QListView;
class QStackedLayout;
class QVariantAnimation;

namespace vesparo {

class DocumentListModel;
class DocumentsTree;
class FolderDropTarget;

// The grid mode of a folder: one tile per folder (only the visible ones are laid out), a click opens
// it, files dropped on a tile go into that folder and elsewhere into the open one. An empty folder
// offers the upload placeholder or, in the user's own folder, "Create a New Folder".
class FoldersView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoldersView)
public:
    explicit FoldersView(DocumentsTree *tree, QWidget *parent = nullptr);
    ~FoldersView() override;

    void setDocuments(const QList<DocumentEntity> &documents);

    // 80 below 480 px of window width, 120 below 870, else 150.
    static int tileSizeFor(int windowWidth);
    int tileSize() const;

    QListView *grid() const { return m_grid; }
    DocumentListModel *model() const { return m_model; }
    FolderDropTarget *dropTarget() const { return m_drop; }
    // The placeholder or the "Create a New Folder" button of an empty folder; null when none shows.
    QWidget *emptyContent() const { return m_empty; }
    // How far a tile has turned to its drop look: 0 plain, 1 fully highlighted (200 ms each way).
    double highlightOf(const QString &folderId) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildEmpty();
    void openAt(const QModelIndex &index);
    void followHover();

    QPointer<DocumentsTree> m_tree;
    DocumentListModel *m_model;
    QListView *m_grid;
    QWidget *m_emptyHolder;
    QPointer<QWidget> m_empty;
    QStackedLayout *m_stack;
    FolderDropTarget *m_drop;
    int m_tile = 0;
    // The tile the drag is over turns to its drop look while the one it left turns back.
    QString m_litId;
    double m_lit = 0;
    QString m_fadingId;
    double m_fading = 0;
    QVariantAnimation *m_litAnimation;
    QVariantAnimation *m_fadingAnimation;
};

// The upload placeholder of an empty folder; it changes its look while files are dragged over the view.
class FileUploadPlaceholder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileUploadPlaceholder)
public:
    FileUploadPlaceholder(std::function<void()> onChoose, QWidget *parent = nullptr);
    ~FileUploadPlaceholder() override;

    // Turns to the dragging look, or back, over 200 ms.
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }
    // 0: the normal look, 1: the dragging look; in between while it changes.
    double dragProgress() const { return m_progress; }
    QAbstractButton *chooseButton() const { return m_choose; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int footnoteTop() const;
    void applyProgress(double progress);

    std::function<void()> m_onChoose;
    QAbstractButton *m_choose;
    QGraphicsOpacityEffect *m_chooseOpacity;
    QVariantAnimation *m_animation;
    bool m_dragging = false;
    double m_progress = 0;
};

} // namespace vesparo
