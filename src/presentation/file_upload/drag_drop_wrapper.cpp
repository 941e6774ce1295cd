/*
 * Turns drag events over a widget into one small state, a dragging flag plus a hovered folder id,
 * and turns a drop into a checked list of paths. Enter and move events look up the folder under
 * the pointer and pass the result to setState, which alone changes the state, fades the frame and
 * emits the signal. Leaving clears the state only after a delay. A drop reads its paths and folder
 * at once, clears the state, and leaves the checks, dialogs and callback to a later turn of the
 * event loop.
 */
#include "presentation/file_upload/drag_drop_wrapper.h"

#include "presentation/file_upload/file_upload_utils.h"
#include "utils/my_light_theme.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The frame drawn over the content while files are dragged over it; it takes no input.
class DropHighlight final : public QWidget {
public:
    explicit DropHighlight(QWidget *parent)
        : QWidget(parent)
    {
        // The frame covers the whole content, so without this it would swallow the clicks meant
        // for the widgets below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(u"DropHighlight"_s);
    }
    void setStrength(qreal strength)
    {
        // Strength runs from 0 to 1. At 0 the widget is hidden, so a finished fade-out leaves
        // nothing on top of the content.
        m_strength = strength;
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
        // A 2 px pen reaches 1 px to either side of its path, so the inset of 1 keeps the border
        // from being cut off at the widget's edge.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        QColor fill = accent;
        // Both alphas scale with the strength: at 0.5 the fill is 0.025 and the border 0.15.
        fill.setAlphaF(0.05 * m_strength);
        painter.fillPath(path, fill);
        QColor border = accent;
        border.setAlphaF(0.30 * m_strength);
        painter.setPen(QPen(border, 2));
        painter.drawPath(path);
    }

private:
    qreal m_strength = 0;
};

// Keeps the order of the URLs; null data or a drag without local files gives an empty list.
QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime)
        return paths;
    // Web links and other schemes are not files of this machine.
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

// The timer is made from the m_clock member, because the parameter has already been moved from.
// This relies on m_clock being declared before m_leaveTimer in the class.
DragDropWrapper::DragDropWrapper(QWidget *content, FilesDropped onFilesDropped, QWidget *parent,
                                 std::shared_ptr<Clock> clock)
    : QWidget(parent)
    , m_content(content)
    , m_onFilesDropped(std::move(onFilesDropped))
    , m_clock(std::move(clock))
    , m_leaveTimer(m_clock->createTimer())
    , m_extensions(FileUploadUtils::documentExtensions())
{
    setObjectName(u"DragDropWrapper"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_content)
        layout->addWidget(m_content);
    // Kept out of the layout so that it overlaps the content instead of taking space beside it;
    // its geometry is therefore set by hand in resizeEvent and setState.
    auto *highlight = new DropHighlight(this);
    m_highlight = highlight;
    highlight->hide();
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [highlight](const QVariant &value) { highlight->setStrength(value.toReal()); });
    connect(m_leaveTimer.get(), &ClockTimer::timeout, this, [this] { setState({}); });
    setAcceptDrops(true);
}

DragDropWrapper::~DragDropWrapper() = default;

void DragDropWrapper::setDropDisabled(bool disabled)
{
    m_disabled = disabled;
    setAcceptDrops(!disabled);
    // A drag may be in progress, so the state is cleared here at once instead of waiting for a
    // leave event or its delay.
    if (disabled) {
        m_leaveTimer->stop();
        setState({});
    }
}

DragDropWrapper *DragDropWrapper::of(const QWidget *widget)
{
    // The search starts at the parent, so a wrapper passed in finds the target around it, not
    // itself.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *wrapper = qobject_cast<DragDropWrapper *>(w))
            return wrapper;
    }
    return nullptr;
}

QWidget *DragDropWrapper::wrapWithFolderDropTarget(QWidget *tile, const QString &folderId)
{
    if (!tile)
        return tile;
    // A tile is usually made before it is put in place: look for the target once it is.
    QTimer::singleShot(0, tile, [tile, folderId] {
        // The tile is the timer's context object, so this does not run if the tile is destroyed
        // first.
        if (auto *wrapper = of(tile))
            wrapper->registerFolder(folderId, tile);
    });
    return tile;
}

std::optional<QString> DragDropWrapper::hoveringFolderId(const QWidget *widget)
{
    const auto *wrapper = of(widget);
    return wrapper ? wrapper->state().hoveredFolderId : std::nullopt;
}

bool DragDropWrapper::isDragHovering(const QWidget *widget)
{
    const auto *wrapper = of(widget);
    return wrapper && wrapper->state().isDragging;
}

void DragDropWrapper::registerFolder(const QString &folderId, QWidget *tile)
{
    // Replacing in place keeps the folder's original position in the list, and with it its
    // precedence in folderAt.
    for (auto &entry : m_folders) {
        if (entry.first == folderId) {
            entry.second = tile;
            return;
        }
    }
    m_folders.append({folderId, tile});
}

void DragDropWrapper::registerFolderView(QAbstractItemView *view, int folderIdRole)
{
    m_folderViews.append({view, folderIdRole});
}

// Registered tiles are tried before views. Because edges count as inside, a tile 100 wide still
// matches at x = 100, and where two tiles touch the first registered wins.
std::optional<QString> DragDropWrapper::folderAt(const QPointF &position) const
{
    for (const auto &[id, tile] : m_folders) {
        // mapFrom needs this widget to be an ancestor of the tile, so a tile that has been moved
        // elsewhere must be skipped before the mapping.
        if (!tile || !tile->isVisible() || !isAncestorOf(tile))
            continue;
        const QPointF p = tile->mapFrom(this, position);
        // Edges belong to the tile.
        if (p.x() >= 0 && p.y() >= 0 && p.x() <= tile->width() && p.y() <= tile->height())
            return id;
    }
    for (const auto &[view, role] : m_folderViews) {
        if (!view || !view->isVisible() || !isAncestorOf(view))
            continue;
        // indexAt expects viewport coordinates, which differ from the view's own when it has a
        // frame or headers.
        const QPoint p = view->viewport()->mapFrom(this, position.toPoint());
        if (!view->viewport()->rect().contains(p))
            continue;
        // Empty space gives an invalid index, whose data reads as an empty string, so the search
        // goes on to the next view.
        const QString id = view->indexAt(p).data(role).toString();
        if (!id.isEmpty())
            return id;
    }
    return std::nullopt;
}

void DragDropWrapper::setState(DragDropState state)
{
    // Move events arrive constantly; this keeps those over the same folder from restarting the
    // fade or emitting the signal.
    if (state == m_state)
        return;
    const bool wasShown = highlightShown();
    m_state = std::move(state);
    // Moving from the background onto a folder tile also hides the frame, although the drag goes
    // on.
    if (highlightShown() != wasShown) {
        m_highlight->setGeometry(rect());
        m_highlight->raise();
        m_fade->stop();
        // A reversed fade continues from where it stood: interrupted at 0.4 on the way in, it runs
        // from 0.4 to 0 without a jump. The fallback serves the first run, before there is a
        // current value.
        m_fade->setStartValue(m_fade->currentValue().isValid() ? m_fade->currentValue().toReal()
                                                               : (wasShown ? 1.0 : 0.0));
        m_fade->setEndValue(highlightShown() ? 1.0 : 0.0);
        m_fade->start();
    }
    Q_EMIT dragStateChanged(m_state);
}

void DragDropWrapper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_highlight->setGeometry(rect());
}

void DragDropWrapper::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_disabled || !event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // A leave may have just started the timer; left running, it would clear the state in the
    // middle of the new drag.
    m_leaveTimer->stop();
    event->acceptProposedAction();
    DragDropState next = m_state;
    next.isDragging = true;
    next.hoveredFolderId = folderAt(event->position());
    setState(next);
}

void DragDropWrapper::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_disabled) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    DragDropState next = m_state;
    next.isDragging = true;
    next.hoveredFolderId = folderAt(event->position());
    setState(next);
}

void DragDropWrapper::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    // Leaving and coming back within the delay keeps the frame: no flicker while the pointer crosses
    // the edge of a child.
    m_leaveTimer->stop();
    m_leaveTimer->start(kLeaveDelay, true);
}

void DragDropWrapper::dropEvent(QDropEvent *event)
{
    m_leaveTimer->stop();
    if (m_disabled) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The folder comes from the drop position itself, and the paths are copied now because the
    // event's mime data may not outlive this handler.
    const std::optional<QString> folderId = folderAt(event->position());
    const QStringList paths = localFiles(event->mimeData());
    setState({});
    // After the drop has returned to the platform; nothing happens when this view has gone by then.
    QTimer::singleShot(0, this, [this, paths, folderId] { handleDroppedFiles(paths, folderId); });
}

void DragDropWrapper::handleDroppedFiles(const QStringList &paths, const std::optional<QString> &folderId)
{
    // The whole drop is judged before anything is handed on, so a refused one shows its dialog and
    // never reaches the callback.
    const auto check = FileUploadUtils::checkFiles(paths, m_extensions);
    using Outcome = FileUploadUtils::DropCheck::Outcome;
    if (check.outcome == Outcome::unsupportedType) {
        FileUploadUtils::showUnsupportedFileTypePopup(this, m_extensions);
        return;
    }
    if (check.outcome == Outcome::tooLarge) {
        FileUploadUtils::showFileTooLargePopup(this);
        return;
    }
    if (!m_onFilesDropped)
        return;
    // This runs from a timer, and Qt does not support exceptions passing through its event loop,
    // so a failing callback is logged here.
    try {
        m_onFilesDropped(this, check.kept, folderId);
    } catch (const std::exception &e) {
        qDebug().noquote() << u"Error handling dropped files: "_s + QString::fromUtf8(e.what());
    }
}

} // namespace vesparo
