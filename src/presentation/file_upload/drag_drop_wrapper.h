#pragma once

#include "core/clock.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QVariantAnimation;

namespace vesparo {

// What the nearest drop target tells the views inside it.
struct DragDropState {
    std::optional<QString> hoveredFolderId;
    bool isDragging = false;
    bool operator==(const DragDropState &) const = default;
};

// The target of files dragged from the desktop onto a view. While a drag is over it (and no folder tile
// is under the pointer) it shows a light frame in the accent colour; it tracks which registered folder
// tile lies under the pointer; on a drop it keeps the local files of the accepted kinds, checks their
// total size, and hands them with the hovered folder's id (or none) to its callback. Refused drops show
// the "Unsupported File Type" or "File Upload Error" dialog and upload nothing.
class DragDropWrapper final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DragDropWrapper)
public:
    static constexpr std::chrono::milliseconds kLeaveDelay{100};

    // The accepted files in drop order, and the folder tile they were dropped on, if any.
    using FilesDropped = std::function<void(QWidget *context, const QStringList &paths,
                                            const std::optional<QString> &folderId)>;

    DragDropWrapper(QWidget *content, FilesDropped onFilesDropped, QWidget *parent = nullptr,
                    std::shared_ptr<Clock> clock = Clock::system());
    ~DragDropWrapper() override;

    QWidget *content() const { return m_content; }
    // Off: no drag is tracked and nothing can be dropped.
    void setDropDisabled(bool disabled);
    bool isDropDisabled() const { return m_disabled; }
    // The kinds kept from a drop; the documents' list unless set.
    void setAllowedExtensions(QStringList extensions) { m_extensions = std::move(extensions); }

    const DragDropState &state() const { return m_state; }
    bool highlightShown() const { return m_state.isDragging && !m_state.hoveredFolderId; }

    // Makes `tile` the drop target of a folder. The latest tile of a folder id replaces the earlier one;
    // a tile that has gone or is hidden is skipped.
    void registerFolder(const QString &folderId, QWidget *tile);
    // Folders drawn by a view: the folder under the pointer is the index there, read with `folderIdRole`
    // (an index without an id is no folder).
    void registerFolderView(QAbstractItemView *view, int folderIdRole);

    // The nearest drop target around `widget`, or none.
    static DragDropWrapper *of(const QWidget *widget);
    // Registers `tile` with the nearest drop target once it is in place (after the current turn of the
    // event loop); without one it does nothing. Returns `tile`.
    static QWidget *wrapWithFolderDropTarget(QWidget *tile, const QString &folderId);
    // The nearest drop target's hovered folder and dragging flag; none and false without one.
    static std::optional<QString> hoveringFolderId(const QWidget *widget);
    static bool isDragHovering(const QWidget *widget);

    // The folder whose tile contains `position` (in this widget's coordinates), first registered first.
    std::optional<QString> folderAt(const QPointF &position) const;

Q_SIGNALS:
    // Raised when the hovered folder or the dragging flag changes, and only then.
    void dragStateChanged(const vesparo::DragDropState &state);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setState(DragDropState state);
    void handleDroppedFiles(const QStringList &paths, const std::optional<QString> &folderId);

    struct FolderView {
        QPointer<QAbstractItemView> view;
        int role;
    };

    QWidget *m_content;
    FilesDropped m_onFilesDropped;
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<ClockTimer> m_leaveTimer;
    QWidget *m_highlight;
    QVariantAnimation *m_fade;
    QStringList m_extensions;
    DragDropState m_state;
    bool m_disabled = false;
    QList<std::pair<QString, QPointer<QWidget>>> m_folders;
    QList<FolderView> m_folderViews;
};

} // namespace vesparo
