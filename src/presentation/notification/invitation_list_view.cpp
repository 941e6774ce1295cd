#include "presentation/notification/invitation_list_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace vesparo {

InvitationListView::InvitationListView(QWidget *parent)
    : QListView(parent)
{
    // Reached by Tab; a click presses a painted button without taking the keyboard from where it is.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Invitations"));
}

InvitationListView::~InvitationListView() = default;

int InvitationListView::rows() const { return model() ? model()->rowCount() : 0; }

void InvitationListView::moveTo(int row, Button button, bool ring)
{
    m_row = rows() > 0 ? std::clamp(row, 0, rows() - 1) : -1;
    m_button = button;
    m_ring = ring;
    if (m_row >= 0)
        scrollTo(model()->index(m_row, 0));
    viewport()->update();
}

void InvitationListView::reset()
{
    QListView::reset();
    // The rows are replaced as a whole after each answer: the keyboard keeps its place where it can.
    if (m_row >= 0)
        m_row = rows() > 0 ? std::min(m_row, rows() - 1) : -1;
}

void InvitationListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason ||
                            event->reason() == Qt::BacktabFocusReason ||
                            event->reason() == Qt::ShortcutFocusReason;
    if (event->reason() == Qt::BacktabFocusReason)
        moveTo(rows() - 1, Button::accept, true);
    else if (event->reason() == Qt::TabFocusReason)
        moveTo(0, Button::decline, true);
    else
        // The list reloaded under the keyboard (an answer was sent): it stays on the same place.
        moveTo(m_row < 0 ? 0 : m_row, m_button, m_ring || byKeyboard);
}

void InvitationListView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

bool InvitationListView::focusNextPrevChild(bool next)
{
    // Hidden (the spinner stands in while an answer is sent), the list lets Qt move the keyboard on.
    if (!isVisible() || !hasFocus() || m_row < 0)
        return QListView::focusNextPrevChild(next);
    const int at = m_row * 2 + (m_button == Button::accept ? 1 : 0) + (next ? 1 : -1);
    if (at >= 0 && at < rows() * 2) {
        moveTo(at / 2, at % 2 ? Button::accept : Button::decline, true);
        return true;
    }
    const bool moved = QListView::focusNextPrevChild(next);
    // The only stop of its window: round again from the other end.
    if (hasFocus())
        moveTo(next ? 0 : rows() - 1, next ? Button::decline : Button::accept, true);
    return moved;
}

void InvitationListView::keyPressEvent(QKeyEvent *event)
{
    if (m_row < 0 || rows() == 0) {
        QListView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            Q_EMIT buttonPressed(m_row, m_button);
        m_ring = true;
        break;
    case Qt::Key_Left:
        moveTo(m_row, Button::decline, true);
        break;
    case Qt::Key_Right:
        moveTo(m_row, Button::accept, true);
        break;
    case Qt::Key_Up:
        moveTo(m_row - 1, m_button, true);
        break;
    case Qt::Key_Down:
        moveTo(m_row + 1, m_button, true);
        break;
    case Qt::Key_Home:
        moveTo(0, Button::decline, true);
        break;
    case Qt::Key_End:
        moveTo(rows() - 1, Button::accept, true);
        break;
    default:
        // Escape and the rest go on to the window.
        event->ignore();
        return;
    }
    event->accept();
}

void InvitationListView::mousePressEvent(QMouseEvent *event)
{
    // The pointer is in use: no ring until the keyboard is again.
    m_ring = false;
    viewport()->update();
    QListView::mousePressEvent(event);
}

} // namespace vesparo
