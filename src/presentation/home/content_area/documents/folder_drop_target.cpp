/*
 * Watches an area, and an item view's viewport if there is one, through an event filter and turns
 * local files dropped there into an upload. Drag events keep one hover state, made of whether a
 * drag is over the area and which folder it is on; setHover() announces its changes and fades the
 * frame in or out. A leave only starts a timer, which the next enter, move or drop stops, so
 * crossing between the two widgets keeps the hover. A drop clears the hover, checks again that
 * drops are on, and hands the paths to handleFilesDropped().
 */
#include "presentation/home/content_area/documents/folder_drop_target.h"

#include "bloc/user_event/user_event_names.h"
#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "utils/my_light_theme.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The frame drawn over the whole area while files are dragged over it; it takes no input.
class DropFrame final : public QWidget {
public:
    explicit DropFrame(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"DropFrame"_s);
        // The frame lies above the list while shown, and without this it would take the clicks
        // meant for the entries.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    qreal strength() const { return m_strength; }
    void setStrength(qreal strength)
    {
        m_strength = strength;
        // Size and stacking are set only when the frame appears; while it is up, the Resize case
        // of the event filter keeps it over the area.
        if (strength > 0 && !isVisible()) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        setVisible(strength > 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor accent = kMyLightTheme.color(kMyLightTheme.primary);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inside the widget by half the pen, so the whole border shows.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        QColor fill = accent;
        // At full strength the fill is 5% opaque and the border 30%; halfway through the fade they
        // are at 2.5% and 15%.
        fill.setAlphaF(float(0.05 * m_strength));
        painter.fillPath(path, fill);
        QColor border = accent;
        border.setAlphaF(float(0.30 * m_strength));
        painter.setPen(QPen(border, 2));
        painter.drawPath(path);
    }

private:
    qreal m_strength = 0;
};

} // namespace

FolderDropTarget::FolderDropTarget(DocumentsTree *tree, QAbstractItemView *view, QWidget *area)
    : QObject(area)
    , m_tree(tree)
    , m_view(view)
    , m_area(area)
    , m_leaveTimer(new QTimer(this))
    , m_frame(new DropFrame(area))
    , m_fade(new QVariantAnimation(this))
{
    area->setAcceptDrops(true);
    area->installEventFilter(this);
    // Drag events of an item view arrive at its viewport, so that is where the filter goes. With
    // no view, folderAt() answers empty and each drop goes to the open folder.
    if (view) {
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->viewport()->installEventFilter(this);
    }
    m_leaveTimer->setSingleShot(true);
    m_leaveTimer->setInterval(kLeaveDelay);
    connect(m_leaveTimer, &QTimer::timeout, this, [this] {
        // Forgetting the paths makes the next arrival read its own list, even if it starts with a
        // move.
        m_draggedPaths.clear();
        setHover(false, {});
    });
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        static_cast<DropFrame *>(m_frame)->setStrength(value.toReal());
    });
}

FolderDropTarget::~FolderDropTarget() = default;

qreal FolderDropTarget::frameStrength() const { return static_cast<DropFrame *>(m_frame)->strength(); }

void FolderDropTarget::setHover(bool hovering, const QString &folderId)
{
    // Drag moves come with each step of the pointer; without this test they would each repaint the
    // view and emit the signal.
    if (hovering == m_dragHovering && folderId == m_hoveringFolderId)
        return;
    // Taken before the members change, because frameShown() is worked out from them. Going from
    // one folder to another repaints the view but leaves the frame's fade alone.
    const bool wasShown = frameShown();
    m_dragHovering = hovering;
    m_hoveringFolderId = folderId;
    if (frameShown() != wasShown)
        updateFrame();
    if (m_view)
        m_view->viewport()->update();
    Q_EMIT hoverChanged();
}

void FolderDropTarget::updateFrame()
{
    // Turns from wherever it got to, so a quick change of mind does not jump.
    const qreal from = frameStrength();
    // If the frame is at 0.4 when the pointer reaches a folder, it fades from 0.4 to 0, still over
    // the full duration.
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(frameShown() ? 1.0 : 0.0);
    m_fade->start();
}

QString FolderDropTarget::folderAt(QObject *watched, const QPoint &pos) const
{
    // The position is relative to the watched widget, and indexAt() expects viewport coordinates.
    // Over the area itself the answer is empty, which stands for the open folder.
    if (!m_view || watched != m_view->viewport())
        return {};
    const auto *entry = DocumentListModel::entryAt(m_view->indexAt(pos));
    return entry && entry->isFolder() ? entry->id() : QString();
}

bool FolderDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_area)
            m_frame->setGeometry(m_area->rect());
        return QObject::eventFilter(watched, event);
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // The list is read once per arrival: on X11 every read asks the source again.
        if (event->type() == QEvent::DragEnter || m_draggedPaths.isEmpty())
            m_draggedPaths = FileUploadUtils::droppedLocalFiles(drag->mimeData());
        if (!m_tree || !m_tree->dropsEnabled() || m_draggedPaths.isEmpty() ||
            !FileUploadUtils::acceptDropAsCopy(drag)) {
            // A refused drag is still consumed by returning true, so the item view's own drag
            // handling does not get to accept it.
            drag->ignore();
            m_leaveTimer->stop();
            setHover(false, {});
            return true;
        }
        m_leaveTimer->stop();
        setHover(true, folderAt(watched, drag->position().toPoint()));
        return true;
    }
    case QEvent::DragLeave:
        m_leaveTimer->start();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        m_leaveTimer->stop();
        // Looked up from the drop's own position, not from the last hover, so the folder under the
        // released pointer counts.
        const auto folderId = folderAt(watched, drop->position().toPoint());
        // The files read while dragging: many sources quit as soon as they have sent the drop, and
        // reading from one that has gone waits seconds for nothing.
        QStringList paths = m_draggedPaths;
        if (paths.isEmpty())
            paths = FileUploadUtils::droppedLocalFiles(drop->mimeData());
        // Done before the drop is judged, so the hover ends whether it is accepted or refused; the
        // local copy keeps the paths.
        m_draggedPaths.clear();
        setHover(false, {});
        if (!m_tree || !m_tree->dropsEnabled() || paths.isEmpty() ||
            !FileUploadUtils::acceptDropAsCopy(drop)) {
            drop->ignore();
            return true;
        }
        handleFilesDropped(m_area, *m_tree, paths, folderId);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Either failed check shows its popup and ends the drop with nothing recorded or queued. An empty
// hoveredFolderId sends the kept files to the folder the tree has open.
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
    // The event above is recorded even when the tree is not loaded; only the upload needs a loaded
    // state, for the target folder.
    if (!tree.loaded())
        return;
    const auto target = hoveredFolderId.isEmpty() ? tree.folderKey() : hoveredFolderId;
    if (tree.uploads().uploadFiles)
        tree.uploads().uploadFiles(check.kept, target);
}

} // namespace vesparo
