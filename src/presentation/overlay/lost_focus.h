#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vesparo {

// The control of one window whose keyboard focus Qt took away because it was hidden or disabled (a form
// that a spinner stands in for while its request runs), until the user moves the focus (Tab, a click, a
// shortcut) or the control has it again; the moves Qt makes meanwhile do not count. A window
// of the overlay opened meanwhile gives the keyboard back to it when it closes. One per window, made by
// the window's `OverlayHost`.
class LostFocus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LostFocus)
public:
    explicit LostFocus(QWidget *window);
    ~LostFocus() override;

    // The control that lost the keyboard in `window`, or none.
    static QWidget *of(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_lost;
    bool m_handingOn = false;
};

} // namespace vesparo
