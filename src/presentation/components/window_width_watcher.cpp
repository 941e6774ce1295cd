/*
 * Runs one callback whenever the window width a widget's layout depends on may have changed, by
 * filtering the events of the widget and of its window. The widget's own events tell when it may
 * have landed in another window; watchWindow then moves the filter there before the callback runs,
 * so width() already reads the new window.
 */
#include "presentation/components/window_width_watcher.h"

#include <QEvent>
#include <QWidget>

namespace vesparo {

WindowWidthWatcher::WindowWidthWatcher(QWidget *widget, Options options, std::function<void()> changed)
    : QObject(widget)
    , m_widget(widget)
    , m_options(options)
    , m_changed(std::move(changed))
{
    widget->installEventFilter(this);
    watchWindow();
}

WindowWidthWatcher::WindowWidthWatcher(QWidget *widget, std::function<void()> changed)
    : WindowWidthWatcher(widget, Options{}, std::move(changed))
{}

WindowWidthWatcher::~WindowWidthWatcher()
{
    // m_window is a guarded pointer: a window destroyed earlier reads as null and is skipped.
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
}

int WindowWidthWatcher::width(int fallback) const
{
    return m_widget->parentWidget() ? m_widget->window()->width() : fallback;
}

int WindowWidthWatcher::width() const { return m_widget->window()->width(); }

void WindowWidthWatcher::watchWindow()
{
    QWidget *now = m_widget->window();
    if (now == m_window)
        return;
    // The filter on the widget itself must stay, even if the widget was its own window until now.
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
    m_window = now;
    // A widget on its own is its window: its own resizes are the window's.
    if (m_window != m_widget)
        m_window->installEventFilter(this);
}

bool WindowWidthWatcher::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == m_widget) {
        if (type == QEvent::Show || (type == QEvent::ParentChange && m_options.parentChange)) {
            watchWindow();
            m_changed();
        } else if (type == QEvent::ParentChange) {
            // Without the parentChange option the watch still moves, but the callback is left to a
            // later show or resize.
            watchWindow();
        } else if (type == QEvent::Resize && (m_options.ownResize || m_window == m_widget)) {
            m_changed();
        }
    } else if (watched == m_window && type == QEvent::Resize) {
        m_changed();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vesparo
