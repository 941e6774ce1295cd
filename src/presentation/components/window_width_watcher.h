#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vesparo {

// Follows the width of the window a widget sits in, for layouts that switch at a window width (narrow
// below a breakpoint, wide above another). A widget whose own width stays put gets no resize when only
// the window's width changes, so the window itself is watched; the watch moves along when the widget
// lands in another window.
class WindowWidthWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowWidthWatcher)
public:
    struct Options {
        // Also after the widget's own resizes (for layouts that read its width as well).
        bool ownResize = false;
        // Also when the widget is put into a parent, before it shows: a page whose form depends on the
        // width builds it as soon as it has a window.
        bool parentChange = false;
    };

    // `changed` runs after each resize of the window, and when the widget is shown. The watcher belongs
    // to `widget`.
    WindowWidthWatcher(QWidget *widget, Options options, std::function<void()> changed);
    WindowWidthWatcher(QWidget *widget, std::function<void()> changed);
    ~WindowWidthWatcher() override;

    // The window's width; `fallback` while the widget has no parent (it is no window's part yet).
    int width(int fallback) const;
    // The width of the widget's window, the widget itself when it is on its own.
    int width() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();

    QWidget *m_widget;
    Options m_options;
    std::function<void()> m_changed;
    QPointer<QWidget> m_window;
};

} // namespace vesparo
