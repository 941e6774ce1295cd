/*
 * Shows the cases in a scrolling list and turns mouse and key input into two signals, one to open
 * a row and one to ask for its menu. A press records its row and whether it hit the dots; the
 * release compares itself with that record and decides which signal goes out, if either. Keys act
 * on the view's current index instead.
 */
#include "presentation/home/cases/case_list_view.h"

#include "presentation/home/cases/case_list_model.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace vesparo {

CaseListView::CaseListView(CaseListItemDelegate::Form form, QWidget *parent)
    : QListView(parent)
    , m_model(new CaseListModel(this))
    , m_delegate(new CaseListItemDelegate(form, this))
{
    setObjectName(u"CaseListView"_s);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // One row height for all: the view asks the delegate once instead of once per case.
    setUniformItemSizes(true);
    // Rows are not selected, but the view still has a current index, which `keyPressEvent` relies
    // on.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
}

CaseListView::~CaseListView() = default;

QRect CaseListView::menuButtonRect(int row) const
{
    const QModelIndex index = m_model->index(row);
    return index.isValid() ? m_delegate->menuButton(visualRect(index)) : QRect();
}

void CaseListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press with another button or outside the rows stores -1, which also cancels an earlier
    // left press.
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    m_pressedOnMenu = m_pressedRow >= 0 && menuButtonRect(m_pressedRow).contains(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void CaseListView::mouseReleaseEvent(QMouseEvent *event)
{
    // Clears the record before anything else runs, so one press leads to at most one signal.
    const int pressed = std::exchange(m_pressedRow, -1);
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || pressed < 0)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press and its release on the same row; a drag onto another row does nothing.
    if (!index.isValid() || index.row() != pressed)
        return;
    const QRect button = menuButtonRect(pressed);
    // A press on the dots that is released elsewhere in the row does nothing, while a press beside
    // the dots opens the case wherever in the row it ends.
    if (m_pressedOnMenu && button.contains(event->position().toPoint()))
        Q_EMIT menuRequested(pressed, button);
    else if (!m_pressedOnMenu)
        Q_EMIT caseActivated(pressed);
}

void CaseListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier);
    if (current.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT caseActivated(current.row());
        event->accept();
        return;
    }
    if (current.isValid() && menuKey) {
        // Scrolling comes first because the button's rectangle is in viewport coordinates and
        // moves with the row.
        scrollTo(current);
        Q_EMIT menuRequested(current.row(), menuButtonRect(current.row()));
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace vesparo
