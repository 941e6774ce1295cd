#pragma once

#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QAbstractButton;
class QKeyEvent;

namespace vesparo {

struct PopupMenuItem {
    QVariant value = {}; // an invalid value only closes the menu
    QString text = {};
    QString iconName = {}; // a Material icon before the text; none when empty
    QColor iconColor = {};
    bool enabled = true;
    // Replaces the text and icon with a view of the caller's; it gets the item as parent.
    std::function<QWidget *(QWidget *parent)> content = {};
};
struct PopupMenuDivider {};
using PopupMenuEntry = std::variant<PopupMenuItem, PopupMenuDivider>;

// A button that opens a drop-down menu drawn inside the window, placed by `placeMenu` so that it stays
// on screen. A press anywhere outside closes the menu and still reaches what lies beneath; the menu
// follows the button and never outlives it. While it is open it takes the keyboard: Up and Down (Tab and
// Shift+Tab) move the highlight, Return and Space choose the highlighted entry, Escape closes it.
class SafePopupMenuButton final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SafePopupMenuButton)
public:
    struct Config {
        QIcon icon = {};
        QString tooltip = {};
        std::function<QList<PopupMenuEntry>()> itemBuilder = {};
        std::function<void(const QVariant &)> onSelected = {};
        std::optional<QMargins> padding = {};
        bool showExportLabel = false; // a text button reading "Export Report" instead of an icon button
    };

    explicit SafePopupMenuButton(Config config, QWidget *parent = nullptr);
    ~SafePopupMenuButton() override;

    QAbstractButton *button() const { return m_button; }
    bool isMenuOpen() const { return m_menu; }
    QWidget *menu() const { return m_menu; }

    void showMenu();
    void hideMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeMenu();
    void choose(const QVariant &value);
    void highlight(int index);
    void moveHighlight(int step);
    void menuKey(const QKeyEvent *key);

    Config m_config;
    QAbstractButton *m_button;
    QPointer<QWidget> m_menu;
    QPointer<QWidget> m_window;
    int m_itemCount = 0;
    QList<QPointer<QAbstractButton>> m_entries;
    int m_highlight = -1;
    int m_widest = 0; // the widest entry's wish
};

} // namespace vesparo
