/*
 * Shows a folder's entries as painted rows under the header and reloads the folder while one of
 * its files is queued. setDocuments() fills the model, the delegate paints the rows from it, and
 * tree signals only cause a repaint. The poll lives in m_timer, which exists only while polling is
 * wanted: new documents, a new period and showing the list can start it, hiding the list drops it.
 * A filter on the viewport picks the mouse cursor from the row geometry, as the rows have no
 * widgets of their own.
 */
#include "presentation/home/content_area/documents/file_list_view.h"

#include "core/clock.h"
#include "presentation/components/corner_card_room.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/file_list_item.h"
#include "presentation/home/content_area/documents/file_list_title_area.h"
#include "presentation/home/content_area/documents/folder_drop_target.h"
#include "utils/my_light_theme.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The rows over the whole height left to them, with room after the last row, while the window's corner
// cards cover the list's foot, to scroll the last rows out from under them.
class FileRowsView final : public QListView {
public:
    // Calls updateGeometries() at once, so the scroll range follows the corner cards without
    // waiting for a resize or new rows.
    void setFootRoom(int room)
    {
        if (room == m_room)
            return;
        m_room = room;
        updateGeometries();
    }

protected:
    // The base class sets the range for the full viewport each time, so the extra room has to be
    // added again after it. With 1000 px of rows, a viewport of 600 and a room of 100, the base
    // maximum is 400 and the needed one 1000 - (600 - 100) = 500. The range is only ever raised:
    // when the rows end above the covered part, needed is zero or less and the base range stands.
    void updateGeometries() override
    {
        QListView::updateGeometries();
        if (m_room <= 0)
            return;
        QScrollBar *bar = verticalScrollBar();
        const int needed = contentsSize().height() - (viewport()->height() - m_room);
        if (needed > bar->maximum())
            bar->setRange(0, needed);
    }

private:
    int m_room = 0;
};

} // namespace

// A null clock is replaced by the system one. The drop target is created before the delegate,
// which takes it as an argument.
FileListView::FileListView(DocumentsTree *tree, std::shared_ptr<Clock> clock,
                           std::chrono::milliseconds pollInterval, QWidget *parent)
    : QWidget(parent)
    , m_tree(tree)
    , m_clock(clock ? std::move(clock) : Clock::system())
    , m_pollInterval(pollInterval)
    , m_model(new DocumentListModel(this))
{
    setObjectName(u"FileListView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new FileListTitleArea(tree);
    column->addWidget(m_title);
    m_divider = new QFrame;
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    column->addWidget(m_divider);
    auto *rows = new FileRowsView;
    m_list = rows;
    m_list->setObjectName(u"FileList"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setResizeMode(QListView::Adjust);
    // Without tracking, Qt sends move events only while a button is pressed, and eventFilter()
    // could not change the cursor on plain hovering.
    m_list->setMouseTracking(true);
    m_list->setModel(m_model);
    column->addWidget(m_list, 1);
    // While the upload window shows, the list still fills the page and its last rows can be scrolled out
    // from under the window.
    new CornerCardRoom(this, [rows](int room) { rows->setFootRoom(room); });
    m_drop = new FolderDropTarget(tree, m_list, this);
    m_rows = new FileListItem(tree, m_drop, m_list);
    m_list->setItemDelegate(m_rows);
    // Mouse events of a scroll area arrive at its viewport, not at the list view itself.
    m_list->viewport()->installEventFilter(this);
    connect(tree, &DocumentsTree::stateChanged, this, &FileListView::syncFromState);
    connect(tree, &DocumentsTree::accessChanged, m_model, &DocumentListModel::refreshAll);
    updateWidthRules();
    updatePollingTimer();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateWidthRules(); });
}

FileListView::~FileListView() = default;

const QList<DocumentEntity> &FileListView::documents() const { return m_model->documents(); }

void FileListView::setDocuments(const QList<DocumentEntity> &documents)
{
    // Compared before the model takes the new list, as the old one is gone afterwards.
    const bool changed = documentsChanged(m_model->documents(), documents);
    m_model->setDocuments(documents);
    // The same ids and statuses keep the running interval untouched.
    if (changed)
        updatePollingTimer();
}

void FileListView::syncFromState()
{
    // Rows read the selection and the mode from the state: repaint what is visible.
    m_model->refreshAll();
}

bool FileListView::isPolling() const { return m_timer && m_timer->isActive(); }

// With no timer present the period is only stored, and the next start uses it.
void FileListView::setPollInterval(std::chrono::milliseconds interval)
{
    m_pollInterval = interval;
    if (m_timer)
        updatePollingTimer();
}

bool FileListView::hasQueueStatus(const QList<DocumentEntity> &documents)
{
    return std::any_of(documents.begin(), documents.end(), [](const DocumentEntity &entry) {
        return entry.file() && entry.file()->status.toLower() == u"queue"_s;
    });
}

// Compares place by place, so the order matters: ids 1, 2 becoming 2, 1 count as a change, and so
// does a file going from "queue" to "ready". Other differences, such as a new name, do not restart
// the poll.
bool FileListView::documentsChanged(const QList<DocumentEntity> &previous,
                                    const QList<DocumentEntity> &current)
{
    if (previous.size() != current.size())
        return true;
    for (qsizetype i = 0; i < previous.size(); ++i) {
        if (previous[i].id() != current[i].id())
            return true;
        const auto *a = previous[i].file();
        const auto *b = current[i].file();
        if (a && b && a->status != b->status)
            return true;
    }
    return false;
}

// Starts from nothing each time, so a call during a running poll begins a full new interval.
// isVisibleTo(window()) asks whether the list would show once its window does, so the poll can
// start before the window is on screen.
void FileListView::updatePollingTimer()
{
    m_timer.reset();
    if (!hasQueueStatus(m_model->documents()) || !isVisibleTo(window()))
        return;
    m_timer = m_clock->createTimer();
    connect(m_timer.get(), &ClockTimer::timeout, this, &FileListView::tick);
    m_timer->start(m_pollInterval, false);
}

void FileListView::tick()
{
    if (!isVisible() || !hasQueueStatus(m_model->documents())) {
        m_timer.reset();
        return;
    }
    // While the tree is not loaded the tick sends nothing and the timer goes on.
    if (m_tree && m_tree->loaded())
        m_tree->reloadSilently();
}

// A poll already started before the window appeared keeps its interval; only a missing one is
// started.
void FileListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!isPolling())
        updatePollingTimer();
}

void FileListView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Out of sight, the folder is not polled; showing it again starts a new interval.
    m_timer.reset();
}

// m_wide is empty at first, so the first call always lays the rows out. After that only crossing
// the limit does, because wide and narrow rows are arranged differently and their sizes must be
// asked for again.
void FileListView::updateWidthRules()
{
    const bool wide = documentsWindowWidth(this) >= kFileListHeaderWidth;
    m_divider->setVisible(wide);
    if (m_wide != wide) {
        m_wide = wide;
        m_list->doItemsLayout();
    }
}

// Sets the cursor only and passes the event on, so the list still handles the move. Empty space
// gives no entry and therefore the arrow.
bool FileListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        const auto pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const auto index = m_list->indexAt(pos);
        const auto *entry = DocumentListModel::entryAt(index);
        bool hand = false;
        if (entry) {
            const auto part = m_rows->partAt(m_list->visualRect(index), *entry, pos);
            // A name shows the hand only when a click on it would work; the status control keeps
            // the arrow although it is a part of its own.
            hand = (part == FileListItem::Part::name && m_rows->canClick(*entry)) ||
                   part == FileListItem::Part::check || part == FileListItem::Part::editLabels ||
                   part == FileListItem::Part::remove;
        }
        m_list->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
