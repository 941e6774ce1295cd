#include "presentation/components/safe_popup_menu_button.h"

#include "presentation/components/icon_view.h"
#include "presentation/overlay/overlay_geometry.h"
#include "utils/elevation.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kShadow = 8; // room around the card for its shadow
constexpr int kMinMenuWidth = 112;

constexpr int kWindowMargin = 16; // between a menu's card and the window's sides

// An entry's text on one line: whole where the menu has room for it, else cut at a character with "…"
// (a QLabel clips it wherever its edge falls, mid-word and mid-glyph). The whole text stays the tooltip.
class ElidingLabel final : public QLabel {
public:
    ElidingLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
    }

    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        return {fontMetrics().horizontalAdvance(m_full) + m.left() + m.right(), QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
        if (shown != text())
            setText(shown);
        setToolTip(shown == m_full ? QString() : m_full);
    }

private:
    QString m_full;
};

// One entry: its content inside the item's padding, a wash under the pointer, a click when enabled.
class MenuItemButton final : public QAbstractButton {
public:
    MenuItemButton(const PopupMenuItem &item, QWidget *parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setEnabled(item.enabled);
        setFixedHeight(kMenuItemHeight);
        // A button keeps its text's width by default, which would widen the menu past the window
        // (docs/qt-traps.md).
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAttribute(Qt::WA_Hover);
        if (item.enabled)
            setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(12);
        if (item.content) {
            row->addWidget(item.content(this));
            return;
        }
        const auto &t = kMyLightTheme;
        if (!item.iconName.isEmpty()) {
            row->addWidget(new IconView(item.iconName, 20,
                                        item.iconColor.isValid() ? item.iconColor : t.color(t.secondaryText),
                                        this));
        }
        auto *label = new ElidingLabel(item.text, this);
        label->setForegroundRole(QPalette::WindowText); // not the button's text colour
        row->addWidget(label, 1);
        setText(item.text);
        setAccessibleName(item.text);
    }

    QSize sizeHint() const override { return {layout()->sizeHint().width(), kMenuItemHeight}; }

    // The one entry that the keyboard or the pointer is on; Return and Space choose it.
    void setHighlighted(bool on)
    {
        if (m_highlighted == on)
            return;
        m_highlighted = on;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!isEnabled() || !(m_highlighted || isDown()))
            return;
        QPainter p(this);
        p.fillRect(rect(),
                   kMyLightTheme.color(isDown() ? kMyLightTheme.lightGrey : kMyLightTheme.surfaceTint));
    }

private:
    bool m_highlighted = false;
};

// The card and its shadow; lives in the window, above everything else.
class MenuPanel final : public QWidget {
public:
    explicit MenuPanel(QWidget *window)
        : QWidget(window)
    {
        setObjectName(u"PopupMenu"_s);
        setProperty("overlayFloating", true);
        setAttribute(Qt::WA_NoSystemBackground);
        card = new QFrame(this);
        card->setProperty("variant", u"menu"_s);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(kShadow, kShadow / 2, kShadow, kShadow + kShadow / 2);
        layout->addWidget(card);
    }
    QFrame *card;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintElevation(p, card->geometry(), 4, 6);
    }
};

} // namespace

SafePopupMenuButton::SafePopupMenuButton(Config config, QWidget *parent)
    : QWidget(parent)
    , m_config(std::move(config))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_config.showExportLabel) {
        auto *button = new QPushButton(this);
        button->setProperty("variant", u"text"_s);
        auto *row = new QHBoxLayout(button);
        row->setSizeConstraint(QLayout::SetMinimumSize);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(6);
        auto *mark = new QLabel(button);
        mark->setPixmap(m_config.icon.pixmap(QSize(20, 20), qApp->devicePixelRatio()));
        auto *label = new QLabel(u"Export Report"_s, button);
        // Its words are a label inside it, which a screen reader does not take for the button's name.
        button->setAccessibleName(label->text());
        label->setFont(textFont(text_styles::kBodyBold));
        setForeground(label, kMyLightTheme.color(kMyLightTheme.primary));
        for (auto *w : {static_cast<QWidget *>(mark), static_cast<QWidget *>(label)}) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(w);
        }
        m_button = button;
    } else {
        auto *button = new QToolButton(this);
        button->setIcon(m_config.icon);
        button->setIconSize(QSize(24, 24));
        button->setToolTip(m_config.tooltip);
        button->setAutoRaise(true);
        const QMargins pad = m_config.padding.value_or(QMargins());
        button->setStyleSheet(
            u"QToolButton { padding: %1px %2px %3px %4px; border-radius: %5px; }"_s.arg(pad.top())
                .arg(pad.right())
                .arg(pad.bottom())
                .arg(pad.left())
                .arg((24 + pad.top() + pad.bottom()) / 2));
        m_button = button;
    }
    m_button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &SafePopupMenuButton::showMenu);
}

SafePopupMenuButton::~SafePopupMenuButton() { hideMenu(); }

void SafePopupMenuButton::showMenu()
{
    hideMenu();
    m_window = window();
    if (!m_window || !m_config.itemBuilder)
        return;

    auto *panel = new MenuPanel(m_window);
    auto *cardLayout = new QVBoxLayout(panel->card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    auto *items = new QVBoxLayout(column);
    // The card's outline lies within the padding above and below the items, so the card is exactly
    // as tall as its items and their padding.
    panel->card->ensurePolished();
    const int outline = std::min(kMenuPadding, panel->card->frameWidth());
    items->setContentsMargins(0, kMenuPadding - outline, 0, kMenuPadding - outline);
    items->setSpacing(0);
    m_itemCount = 0;
    m_entries.clear();
    m_highlight = -1;
    int widest = kMinMenuWidth;
    for (const auto &entry : m_config.itemBuilder()) {
        const auto *item = std::get_if<PopupMenuItem>(&entry);
        if (!item)
            continue; // only items count; dividers and the like are dropped
        auto *button = new MenuItemButton(*item, column);
        m_entries << button;
        const QVariant value = item->value;
        connect(button, &QAbstractButton::clicked, this, [this, value] { choose(value); });
        items->addWidget(button);
        widest = std::max(widest, button->sizeHint().width());
        ++m_itemCount;
    }
    auto *scroll = new QScrollArea(panel->card);
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    cardLayout->addWidget(scroll);
    // The card's outline takes its width from the entries inside it.
    m_widest = widest + 2 * panel->card->frameWidth();

    m_menu = panel;
    placeMenu();
    panel->show();
    panel->raise();
    // One application-wide filter sees presses anywhere, and moves of the button or of any ancestor
    // (a scrolling list), which the menu follows.
    qApp->installEventFilter(this);
}

void SafePopupMenuButton::placeMenu()
{
    if (!m_menu || !m_window)
        return;
    auto *panel = static_cast<MenuPanel *>(m_menu.data());
    const QRect button(mapTo(m_window, QPoint(0, 0)), size());
    // As wide as its widest entry where the window has room; narrower, the entries elide.
    auto *scroll = panel->card->findChild<QScrollArea *>();
    const auto widthFor = [&](bool scrolls) {
        const int bar = scrolls && scroll ? scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        return std::max(kMinMenuWidth, std::min(m_widest + bar, m_window->width() - 2 * kWindowMargin));
    };
    MenuPlacement at = vesparo::placeMenu(button, m_window->size(), QMargins(), m_itemCount, widthFor(false));
    const int width = widthFor(at.scrolls);
    if (at.scrolls)
        at = vesparo::placeMenu(button, m_window->size(), QMargins(), m_itemCount, width);
    panel->card->setFixedWidth(width);
    // A menu that fits shows no scroll bar; only one cut by the window's height scrolls.
    if (scroll)
        scroll->setVerticalScrollBarPolicy(at.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int cardHeight = at.height;
    panel->card->setFixedHeight(cardHeight);
    const QPoint topLeft = button.topLeft() + QPoint(at.shift, at.offset);
    const QMargins m = panel->layout()->contentsMargins();
    panel->setGeometry(
        QRect(topLeft - QPoint(m.left(), m.top()),
              QSize(panel->card->width() + m.left() + m.right(), cardHeight + m.top() + m.bottom())));
}

void SafePopupMenuButton::hideMenu()
{
    qApp->removeEventFilter(this);
    m_entries.clear();
    m_highlight = -1;
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
        m_menu = nullptr;
    }
}

void SafePopupMenuButton::highlight(int index)
{
    if (index == m_highlight)
        return;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (auto *entry = static_cast<MenuItemButton *>(m_entries.at(i).data()))
            entry->setHighlighted(i == index);
    }
    m_highlight = index;
    if (index >= 0 && m_menu) {
        if (auto *scroll = m_menu->findChild<QScrollArea *>())
            scroll->ensureWidgetVisible(m_entries.at(index), 0, 0);
    }
}

void SafePopupMenuButton::moveHighlight(int step)
{
    // Disabled entries are passed over; the ends wrap round, as a menu's do.
    const int n = int(m_entries.size());
    int at = m_highlight < 0 ? (step > 0 ? -1 : n) : m_highlight;
    for (int tried = 0; tried < n; ++tried) {
        at = (at + step + n) % n;
        if (m_entries.at(at) && m_entries.at(at)->isEnabled()) {
            highlight(at);
            return;
        }
    }
}

void SafePopupMenuButton::menuKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        hideMenu();
        break;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        moveHighlight(-1);
        break;
    case Qt::Key_Down:
        moveHighlight(1);
        break;
    case Qt::Key_Tab:
        moveHighlight(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
        break;
    case Qt::Key_Home:
        m_highlight = -1;
        moveHighlight(1);
        break;
    case Qt::Key_End:
        m_highlight = -1;
        moveHighlight(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!key->isAutoRepeat() && m_highlight >= 0) {
            if (auto *entry = m_entries.at(m_highlight).data(); entry && entry->isEnabled())
                entry->click();
        }
        break;
    default:
        break;
    }
}

void SafePopupMenuButton::choose(const QVariant &value)
{
    hideMenu();
    if (value.isValid() && m_config.onSelected)
        m_config.onSelected(value);
}

bool SafePopupMenuButton::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_menu)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Outside the menu: close it, and let the press go on to whatever it was meant for.
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && target != m_menu && !m_menu->isAncestorOf(target))
            hideMenu();
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // While the menu is open it has the keyboard, wherever the focus is: the keys move its highlight,
        // choose or close, and none reaches the page (Return would open the focused row beneath it).
        const bool ours =
            m_window && (watched == m_window->windowHandle() ||
                         (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window));
        if (!ours)
            break;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // no shortcut of the page fires; the key comes as a key press
            return true;
        }
        menuKey(static_cast<QKeyEvent *>(event));
        return true;
    }
    case QEvent::Enter:
        // The pointer moves the highlight too, so that only one entry shows as the one to choose.
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).data() == watched && m_entries.at(i)->isEnabled())
                highlight(i);
        }
        break;
    case QEvent::Leave:
        if (m_highlight >= 0 && m_entries.at(m_highlight).data() == watched)
            highlight(-1);
        break;
    case QEvent::Resize:
    case QEvent::Move:
        if (watched == this ||
            (watched->isWidgetType() && static_cast<QWidget *>(watched)->isAncestorOf(this)))
            placeMenu();
        break;
    case QEvent::Hide:
        if (watched == this)
            hideMenu();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
