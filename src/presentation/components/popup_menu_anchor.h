#pragma once

#include "presentation/components/safe_popup_menu_button.h"

#include <QObject>
#include <QPointer>

namespace vesparo {

// Opens the shared drop-down menu of `SafePopupMenuButton` under any rectangle of a view: for controls
// that are painted rather than built as widgets (the menu of a row drawn by a delegate) or that are not
// a tool button. The menu behaves as the button's does (placed to stay on screen, closed by a press
// outside or Escape); one menu at a time per anchor.
class PopupMenuAnchor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupMenuAnchor)
public:
    explicit PopupMenuAnchor(QObject *parent = nullptr);
    ~PopupMenuAnchor() override;

    // `rect` in `view`'s coordinates. The config's icon and tooltip are not used.
    void open(QWidget *view, const QRect &rect, SafePopupMenuButton::Config config);
    void close();

    bool isOpen() const { return m_button && m_button->isMenuOpen(); }
    // The open menu, or none.
    QWidget *menu() const { return m_button ? m_button->menu() : nullptr; }

private:
    QPointer<SafePopupMenuButton> m_button;
};

} // namespace vesparo
