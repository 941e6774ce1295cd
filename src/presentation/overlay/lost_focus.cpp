#include "presentation/overlay/lost_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

LostFocus::LostFocus(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(u"LostFocus"_s);
    qApp->installEventFilter(this);
    // Each change ends with this signal, after its focus events: a keyboard Qt took and handed to nothing
    // leaves no hand-on pending for the next change.
    connect(qApp, &QApplication::focusChanged, this, [this] { m_handingOn = false; });
}

LostFocus::~LostFocus() = default;

QWidget *LostFocus::of(const QWidget *window)
{
    const auto *self =
        window ? window->findChild<LostFocus *>(u"LostFocus"_s, Qt::FindDirectChildrenOnly) : nullptr;
    return self ? self->m_lost.data() : nullptr;
}

bool LostFocus::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_window)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::FocusOut) {
        // Qt takes the keyboard from a control that hides or is disabled (and hands it on wherever it
        // can, a page's switch even to the new page itself): none of that is the user's doing.
        if (!widget->isVisible() || !widget->isEnabled()) {
            m_lost = widget;
            m_handingOn = true;
        }
        return false;
    }
    // Where Qt hands the keyboard on to from the control it took it from (by Tab's own rule, so the reason
    // says Tab) is no choice of the user's either.
    if (std::exchange(m_handingOn, false))
        return false;
    // The user moved it on (Tab, a click, a shortcut), or the control has it again: nothing is lost.
    const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    if (byUser || widget == m_lost)
        m_lost.clear();
    return false;
}

} // namespace vesparo
