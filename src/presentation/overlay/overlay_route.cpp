#include "presentation/overlay/overlay_route.h"

#include "presentation/overlay/lost_focus.h"
#include "utils/elevation.h"
#include "utils/focus_ring.h"
#include "utils/my_light_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyleHints>
#include <QVariantAnimation>

#include <coroutine>

namespace vesparo {

namespace detail {
struct OverlayResultState {
    bool done = false;
    QVariant value;
    std::vector<std::coroutine_handle<>> waiters;

    void finish(const QVariant &result)
    {
        if (done)
            return;
        done = true;
        value = result;
        for (auto handle : std::exchange(waiters, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }
};

namespace {
struct ResultAwaiter {
    std::shared_ptr<OverlayResultState> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    QVariant await_resume() const { return state->value; }
};

QCoro::Task<QVariant> awaitResult(std::shared_ptr<OverlayResultState> state)
{
    // A named awaiter: GCC 12 may destroy a temporary in a co_await expression twice.
    ResultAwaiter awaiter{std::move(state)};
    QVariant value = co_await awaiter;
    co_return value;
}
} // namespace
} // namespace detail

namespace {
constexpr int kDialogInsetH = 40;
constexpr int kDialogInsetV = 24;
constexpr int kSlideMs = 200;

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// A route that closes in the middle of a click (its button reacts to the first press or release of a
// double click) would hand the rest of that click, the second press, the double click and the release,
// to whatever it uncovered: a list re-sorted by what the window did may then open the row now under the
// pointer. This follows the pointer's presses and releases for the whole application and keeps the rest
// of such a click to itself. "The same click" is Qt's own double-click rule: the same window, within the
// double-click interval of the events' own time stamps and the double-click distance.
class ClickTail final : public QObject {
public:
    static ClickTail &instance()
    {
        static QPointer<ClickTail> tail;
        if (!tail) {
            tail = new ClickTail(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(tail);
        }
        return *tail;
    }

    // `route` is closing: when the pointer's last press or release went to it, what is left of that
    // click goes nowhere.
    void routeClosed(const QWidget *route)
    {
        if (!m_lastReceiver || !isInside(m_lastReceiver, route))
            return;
        m_armed = true;
        m_window = route->window();
        m_armedAt = m_lastAt;
        m_armedTime = m_lastTime;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        if (!watched->isWidgetType())
            return false;
        const auto *widget = static_cast<QWidget *>(watched);
        const auto *e = static_cast<QMouseEvent *>(event);
        // A fresh press while swallowing means the release went missing (its widget died): a new click.
        if (m_swallowing && type == QEvent::MouseButtonPress && e->buttons() == e->button())
            m_swallowing = false;
        if (m_swallowing) {
            if (widget->window() != m_window)
                return false;
            if (type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
                m_swallowing = false;
            return true;
        }
        if (type == QEvent::MouseMove)
            return false;
        // Widgets get the second press of a double click as the double click itself, without a press.
        if (type != QEvent::MouseButtonRelease && m_armed) {
            m_armed = false;
            const auto *hints = QGuiApplication::styleHints();
            if (widget->window() == m_window && e->timestamp() >= m_armedTime &&
                e->timestamp() - m_armedTime < quint64(hints->mouseDoubleClickInterval()) &&
                (e->globalPosition() - m_armedAt).manhattanLength() <= hints->mouseDoubleClickDistance()) {
                m_swallowing = true;
                return true;
            }
        }
        m_lastReceiver = widget;
        m_lastAt = e->globalPosition();
        m_lastTime = e->timestamp();
        return false;
    }

private:
    using QObject::QObject;

    QPointer<const QWidget> m_lastReceiver;
    QPointF m_lastAt;
    quint64 m_lastTime = 0;
    bool m_armed = false;
    bool m_swallowing = false;
    QPointer<const QWidget> m_window;
    QPointF m_armedAt;
    quint64 m_armedTime = 0;
};
} // namespace

OverlayRoute::OverlayRoute(OverlayKind kind, QWidget *content, OverlayOptions options, QWidget *window)
    : QWidget(window)
    , m_kind(kind)
    , m_content(content)
    , m_options(std::move(options))
    , m_state(std::make_shared<detail::OverlayResultState>())
{
    setObjectName(QStringLiteral("OverlayRoute"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Not by a click: a press on the barrier or on a window's empty space would take the keyboard from the
    // control that holds it (a veil's own buttons) and leave it on the barrier (docs/qt-traps.md).
    setFocusPolicy(Qt::TabFocus);
    if (!m_options.barrier) {
        m_options.barrier =
            m_kind == OverlayKind::Veil ? QColor(Qt::transparent) : kMyLightTheme.color(kMyLightTheme.scrim);
    }
    if (m_content) {
        if (m_kind == OverlayKind::Dialog || m_kind == OverlayKind::Veil) {
            // A window taller than the room there is scrolls rather than being squeezed over its own
            // controls.
            m_frame = new QScrollArea(this);
            m_frame->setObjectName(QStringLiteral("OverlayFrame"));
            m_frame->setFrameShape(QFrame::NoFrame);
            m_frame->setFocusPolicy(Qt::NoFocus);
            m_frame->setWidgetResizable(true);
            m_frame->viewport()->setAutoFillBackground(false);
            // The scroll area fills its widget's background, which would square off a window's corners
            // (docs/qt-traps.md).
            const bool fills = m_content->autoFillBackground();
            m_frame->setWidget(m_content);
            m_content->setAutoFillBackground(fills);
            m_frame->viewport()->installEventFilter(this);
        } else {
            m_content->setParent(this);
        }
        m_content->installEventFilter(this);
        m_content->show();
    }
    m_previousFocus = QApplication::focusWidget();
    // Opened over a form whose control lost the keyboard while the form waited (hidden behind a spinner,
    // or disabled), the route gives the keyboard back to that control, not to wherever Qt moved it then:
    // an error after a refused code goes back to the field it is about.
    if (auto *lost = LostFocus::of(window))
        m_previousFocus = lost;
    // Opened while a veil holds the keyboard, the route waits beneath it (see `OverlayHost`): when it closes,
    // the keyboard goes back where it was before the veil.
    auto *holder = qobject_cast<OverlayRoute *>(m_previousFocus.data());
    if (!holder)
        holder = OverlayRoute::of(m_previousFocus);
    if (holder && holder->holdsWindows() && m_kind != OverlayKind::Veil && !holder->isFinished())
        m_previousFocus = holder->m_previousFocus;
    // Return presses a focused button only when the key reaches that button: a control that takes Return
    // and then moves the focus on (the calendar's year box) must not press the button the focus lands on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (qobject_cast<QAbstractButton *>(now) && isAncestorOf(now))
            now->installEventFilter(this);
    });
    setGeometry(window ? window->rect() : QRect());
    // Follows the pointer from the first route on, so that a route closed by a click knows it.
    ClickTail::instance();
}

OverlayRoute::~OverlayRoute()
{
    // Whoever still awaits this route resumes with "dismissed" rather than waiting forever.
    m_state->finish({});
}

bool OverlayRoute::isFinished() const { return m_state->done; }

void OverlayRoute::pop(const QVariant &result)
{
    if (m_state->done)
        return;
    // Finished first, so that the focus can leave this route before it hides.
    m_state->finish(result);
    if (isInside(QApplication::focusWidget(), this)) {
        const auto *owner = m_previousFocus ? OverlayRoute::of(m_previousFocus) : nullptr;
        if (m_previousFocus && m_previousFocus->isVisible() && m_previousFocus->isEnabled() &&
            !isInside(m_previousFocus, this) && (!owner || !owner->isFinished())) {
            // A route that held the keyboard itself hands it on to its content's first control.
            if (auto *route = qobject_cast<OverlayRoute *>(m_previousFocus.data()))
                route->focusContent();
            else
                m_previousFocus->setFocus(Qt::OtherFocusReason);
        } else if (auto *below = routeBelow()) {
            below->focusContent();
        } else {
            QApplication::focusWidget()->clearFocus();
        }
    }
    ClickTail::instance().routeClosed(this);
    hide();
    Q_EMIT finished(result);
    deleteLater();
}

OverlayRoute *OverlayRoute::routeBelow() const
{
    if (!parentWidget())
        return nullptr;
    const auto siblings = parentWidget()->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        auto *route = qobject_cast<OverlayRoute *>(*it);
        if (route && route != this && !route->isFinished() && route->isVisible())
            return route;
    }
    return nullptr;
}

QCoro::Task<QVariant> OverlayRoute::result() const { return detail::awaitResult(m_state); }

OverlayRoute *OverlayRoute::of(const QWidget *widget)
{
    for (auto *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<OverlayRoute *>(w))
            return route;
    }
    return nullptr;
}

QWidget *OverlayRoute::box() const
{
    if (m_frame)
        return m_frame;
    return m_content;
}

QRect OverlayRoute::contentRect() const
{
    if (!m_content)
        return {};
    const QRect area = rect();
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    // The content's wish within its own limits, then within the room there is.
    auto fit = [](int wanted, int least, int most, int room) {
        return std::min(std::clamp(wanted, least, std::max(least, most)), std::max(0, room));
    };
    auto heightFor = [&](int w) {
        return m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height();
    };
    switch (m_kind) {
    case OverlayKind::Dialog:
    case OverlayKind::Veil: {
        if (m_kind == OverlayKind::Dialog && m_options.fillBelowWidth &&
            area.width() < *m_options.fillBelowWidth)
            return area;
        const QSize room = m_kind == OverlayKind::Dialog
                               ? area.size() - QSize(2 * kDialogInsetH, 2 * kDialogInsetV)
                               : area.size();
        const int w = fit(hint.width(), ownMinimumWidth(), m_content->maximumWidth(), room.width());
        const int h =
            fit(heightFor(w), m_content->minimumHeight(), m_content->maximumHeight(), room.height());
        return QRect(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
    }
    case OverlayKind::BottomSheet: {
        const int w = area.width();
        const int limit = m_options.scrollControlled ? area.height() : area.height() * 9 / 16;
        const int h = fit(heightFor(w), m_content->minimumHeight(), m_content->maximumHeight(), limit);
        return QRect(0, area.height() - h + m_slideOffset, w, h);
    }
    case OverlayKind::Drawer: {
        const int w =
            fit(hint.width(), m_content->minimumWidth(), m_content->maximumWidth(), area.width() - 56);
        return QRect(-m_slideOffset, 0, w, area.height());
    }
    }
    return {};
}

int OverlayRoute::ownMinimumWidth() const
{
    if (m_narrowed && m_content->minimumWidth() == m_narrowed->to)
        return m_narrowed->own;
    return m_content->minimumWidth();
}

void OverlayRoute::narrowContentTo(int width)
{
    // A window's own width (a fixed or least one) gives way to a narrower room, as a preferred width
    // would: its controls and text then share the room rather than scroll sideways out of view. The
    // room only lowers it, and the window's own comes back when there is room for it again.
    const int own = ownMinimumWidth();
    if (own > width) {
        m_narrowed = Narrowed{own, width};
        m_content->setMinimumWidth(width);
    } else if (m_narrowed) {
        m_narrowed.reset();
        m_content->setMinimumWidth(own);
    }
}

void OverlayRoute::relayout()
{
    if (auto *w = parentWidget())
        setGeometry(w->rect());
    const QRect placed = contentRect();
    if (m_frame && m_content) {
        narrowContentTo(placed.width());
        // The frame scrolls only a content that does not fit it at its full width. Left to the frame, a bar
        // shown for a moment (a first layout before the fonts) narrowed the content, whose text then
        // wrapped onto another line and kept the bar for good (docs/qt-traps.md).
        const int least = m_content->minimumSizeHint().width();
        const bool across = std::max(least, m_content->minimumWidth()) > placed.width();
        const int tall = m_content->hasHeightForWidth() ? m_content->heightForWidth(placed.width())
                                                        : m_content->sizeHint().height();
        const bool down = std::max(tall, m_content->minimumHeight()) > placed.height();
        m_frame->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_frame->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    if (auto *b = box())
        b->setGeometry(placed);
    update();
}

void OverlayRoute::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    slideIn();
}

void OverlayRoute::slideIn()
{
    if (!m_content || !m_animated || (m_kind != OverlayKind::BottomSheet && m_kind != OverlayKind::Drawer))
        return;
    const int distance = m_kind == OverlayKind::BottomSheet ? box()->height() : box()->width();
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_slideOffset = v.toInt();
            if (auto *placed = box())
                placed->setGeometry(contentRect());
        });
    }
    m_slide->stop();
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(distance);
    m_slide->setEndValue(0);
    m_slide->start();
}

void OverlayRoute::settleDrag(int dragged)
{
    // A sheet dragged down by more than a third of its height closes; otherwise it springs back.
    if (m_content && dragged > box()->height() / 3) {
        pop();
        return;
    }
    m_slideOffset = 0;
    if (auto *placed = box())
        placed->setGeometry(contentRect());
}

void OverlayRoute::focusContent()
{
    if (m_content) {
        for (auto *w : m_content->findChildren<QWidget *>()) {
            if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void OverlayRoute::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), *m_options.barrier);
    if (m_content && m_kind == OverlayKind::Dialog)
        paintElevation(p, box()->geometry(), 8, 16);
    else if (m_content && m_kind == OverlayKind::Drawer)
        paintElevation(p, box()->geometry(), 0, 12);
}

void OverlayRoute::mousePressEvent(QMouseEvent *event)
{
    // Presses on the content that no child took end here too; only the barrier dismisses.
    event->accept();
    const bool onContent = m_content && box()->geometry().contains(event->position().toPoint());
    if (!onContent && m_options.dismissible && m_kind != OverlayKind::Veil)
        pop();
}

void OverlayRoute::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape && m_options.dismissible && m_kind != OverlayKind::Veil)
        pop();
}

bool OverlayRoute::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A content without a layout of its own tells the route of its new wishes.
        relayout();
        return QWidget::event(event);
    case QEvent::ShortcutOverride:
        // The page's shortcuts must not fire under a modal layer: take the key as a plain key press,
        // which ends here unless a widget inside the route wants it.
        event->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        event->accept();
        QWidget::event(event);
        return true;
    default:
        return QWidget::event(event);
    }
}

bool OverlayRoute::eventFilter(QObject *watched, QEvent *event)
{
    // A window is no QDialog, so its buttons do not take Return by themselves: the focused one is pressed,
    // as Space would.
    if (auto *button = qobject_cast<QAbstractButton *>(watched);
        button && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && button->hasFocus() &&
            !button->isCheckable() && isAncestorOf(button)) {
            if (button->isEnabled() && !key->isAutoRepeat())
                button->click();
            return true;
        }
    }
    // A window whose content grows or shrinks while it is open (a message that appears, chips that wrap
    // onto another row) is placed again as its layout asks, rather than squeezed into its first size.
    if (event->type() == QEvent::LayoutRequest && m_content &&
        (watched == m_content || (m_frame && watched == m_frame->viewport())))
        relayout();
    if (watched != m_content || m_kind != OverlayKind::BottomSheet || !m_options.dismissible)
        return QWidget::eventFilter(watched, event);
    // Presses that no child took reach the sheet itself: they start a drag.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragStartY = qRound(e->globalPosition().y());
            if (m_slide)
                m_slide->stop();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragStartY) {
            auto *e = static_cast<QMouseEvent *>(event);
            m_slideOffset = std::max(0, qRound(e->globalPosition().y()) - *m_dragStartY);
            box()->setGeometry(contentRect());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragStartY) {
            auto *e = static_cast<QMouseEvent *>(event);
            const int dragged = std::max(0, qRound(e->globalPosition().y()) - *m_dragStartY);
            m_dragStartY.reset();
            settleDrag(dragged);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool OverlayRoute::focusNextPrevChild(bool next)
{
    // Tab cycles inside the route and never reaches the page beneath.
    QList<QWidget *> chain;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // The content's controls only: not the frame's scroll bars.
        if (m_content && m_content->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype n = chain.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    // The only control of a window (a notice's "OK") already has the focus, given when it opened: Tab
    // moves it nowhere and Qt tells nobody, so the ring is asked for here.
    if (chain[to] == QApplication::focusWidget())
        FocusRing::showFor(chain[to]);
    else
        chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace vesparo
