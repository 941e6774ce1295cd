#pragma once

// The moment a top-level widget is on screen: each frame its window asks for is painted at once, and the
// callback runs after every frame in which the widget itself was painted. The start-up benchmarks take
// their moments there, so that the client and the bare window are measured at the same point.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <functional>

class FrameWatch final : public QObject {
public:
    // Call before `window` is shown: its first frame comes with the exposure of its native window, later
    // ones through the widget's own update requests.
    FrameWatch(QWidget *window, std::function<void()> painted)
        : QObject(window)
        , m_window(window)
        , m_painted(std::move(painted))
    {
        window->winId();
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window) {
            m_paintedNow = true;
            return false;
        }
        if (m_inside || (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose))
            return false;
        m_inside = true;
        m_paintedNow = false;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        if (m_paintedNow)
            m_painted();
        return true;
    }

private:
    QWidget *m_window;
    std::function<void()> m_painted;
    bool m_inside = false;
    bool m_paintedNow = false;
};
