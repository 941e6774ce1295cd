#include "presentation/components/popup_menu_anchor.h"

namespace vesparo {

PopupMenuAnchor::PopupMenuAnchor(QObject *parent)
    : QObject(parent)
{}

PopupMenuAnchor::~PopupMenuAnchor() { close(); }

void PopupMenuAnchor::open(QWidget *view, const QRect &rect, SafePopupMenuButton::Config config)
{
    close();
    if (!view)
        return;
    // A button that is never shown stands where the control is drawn; its menu opens below that place.
    auto *button = new SafePopupMenuButton(std::move(config), view);
    button->hide();
    button->setGeometry(rect);
    m_button = button;
    button->showMenu();
}

void PopupMenuAnchor::close()
{
    // Later, not now: this may run inside the button's own call of the chosen entry.
    if (m_button) {
        m_button->hideMenu();
        m_button->deleteLater();
    }
    m_button = nullptr;
}

} // namespace vesparo
