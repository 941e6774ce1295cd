#include "presentation/overlay/overlay_host.h"

#include "core/clock.h"
#include "presentation/overlay/lost_focus.h"

#include <QApplication>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QPointer<OverlayHost> &primaryHost()
{
    static QPointer<OverlayHost> host;
    return host;
}

// The lowest veil that makes every window opened after it wait beneath it.
OverlayRoute *lowestHoldingVeil(const QList<OverlayRoute *> &routes)
{
    for (auto *route : routes) {
        if (route->holdsWindows())
            return route;
    }
    return nullptr;
}
} // namespace

OverlayHost::OverlayHost(QWidget *window, std::shared_ptr<Clock> clock)
    : QObject(window)
    , m_window(window)
    , m_clock(clock ? std::move(clock) : Clock::system())
{
    setObjectName(u"OverlayHost"_s);
    Q_ASSERT(window);
    window->installEventFilter(this);
    new LostFocus(window);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { keepFocusInTopRoute(now); });
    m_snackTimer = m_clock->createTimer();
    connect(m_snackTimer.get(), &ClockTimer::timeout, this, &OverlayHost::nextSnackBar);
}

OverlayHost::~OverlayHost()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

OverlayHost *OverlayHost::of(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<OverlayHost *>(QString(), Qt::FindDirectChildrenOnly);
}

OverlayHost *OverlayHost::primary() { return primaryHost(); }
void OverlayHost::makePrimary() { primaryHost() = this; }

OverlayRoute *OverlayHost::showDialog(QWidget *dialog, OverlayOptions options)
{
    return push(OverlayKind::Dialog, dialog, std::move(options));
}

OverlayRoute *OverlayHost::showBottomSheet(QWidget *sheet, OverlayOptions options)
{
    return push(OverlayKind::BottomSheet, sheet, std::move(options));
}

OverlayRoute *OverlayHost::showDrawer(QWidget *drawer, OverlayOptions options)
{
    return push(OverlayKind::Drawer, drawer, std::move(options));
}

OverlayRoute *OverlayHost::showVeil(QWidget *content, QColor color, bool holdsWindows)
{
    return push(OverlayKind::Veil, content,
                OverlayOptions{.dismissible = false, .barrier = color, .holdsWindows = holdsWindows});
}

OverlayRoute *OverlayHost::push(OverlayKind kind, QWidget *content, OverlayOptions options)
{
    auto *route = new OverlayRoute(kind, content, std::move(options), m_window);
    route->setAnimated(m_animated);
    // A veil holds the whole window until it lifts (a new route is the topmost one unless such a veil is
    // up): what opens meanwhile waits beneath the lowest one, and gets the keyboard when they are gone. A
    // veil over the pages alone is no exception: it too waits beneath one that holds the window.
    OverlayRoute *veil = route->holdsWindows() ? nullptr : lowestHoldingVeil(routes());
    if (veil)
        m_routes.insert(m_routes.indexOf(veil), route);
    else
        m_routes.append(route);
    connect(route, &OverlayRoute::finished, this, [this, route] {
        m_routes.removeAll(route);
        m_routes.removeAll(nullptr);
        if (route->holdsWindows() && !lowestHoldingVeil(routes()))
            showWaiting();
        // A window that waited beneath the veil takes the keyboard it could not have.
        auto *top = topRoute();
        const auto *focus = QApplication::focusWidget();
        if (route->kind() == OverlayKind::Veil && top &&
            !(focus && (focus == top || top->isAncestorOf(focus))))
            top->focusContent();
        Q_EMIT routesChanged();
    });
    connect(route, &QObject::destroyed, this, [this] { m_routes.removeAll(nullptr); });
    // One that waits is not shown: a dimmed window under the veil looks like one that can be used.
    if (!veil) {
        route->show();
        route->raise();
        route->focusContent();
    }
    raiseFloating();
    Q_EMIT routesChanged();
    return route;
}

void OverlayHost::showWaiting()
{
    for (auto *route : routes()) {
        if (route->isHidden()) {
            route->show();
            route->raise();
        }
    }
    raiseFloating();
}

QList<OverlayRoute *> OverlayHost::routes() const
{
    QList<OverlayRoute *> open;
    for (const auto &r : m_routes) {
        if (r && !r->isFinished())
            open << r;
    }
    return open;
}

OverlayRoute *OverlayHost::topRoute() const
{
    const auto open = routes();
    return open.isEmpty() ? nullptr : open.last();
}

void OverlayHost::closeAll()
{
    // Top first, so that each route hands the focus back to the one beneath it.
    const auto open = routes();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->kind() != OverlayKind::Veil)
            (*it)->pop();
    }
}

void OverlayHost::showSnackBar(const QString &text, SnackBarStyle style, std::chrono::milliseconds duration)
{
    m_snackQueue.push_back({text, style, duration});
    if (!m_snackBar)
        nextSnackBar();
}

void OverlayHost::nextSnackBar()
{
    if (m_snackBar) {
        m_snackBar->hide();
        m_snackBar->deleteLater();
        m_snackBar = nullptr;
    }
    m_snackTimer->stop();
    if (m_snackQueue.empty() || !m_window)
        return;
    const PendingSnack next = m_snackQueue.front();
    m_snackQueue.pop_front();
    m_snackBar = new SnackBar(next.text, next.style, m_window);
    m_snackBar->place(m_window->size());
    m_snackBar->show();
    m_snackBar->raise();
    m_snackTimer->start(next.duration, true);
}

void OverlayHost::clearSnackBars()
{
    m_snackQueue.clear();
    nextSnackBar();
}

void OverlayHost::raiseFloating()
{
    if (m_snackBar)
        m_snackBar->raise();
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        for (auto *route : routes())
            route->relayout();
        if (m_snackBar)
            m_snackBar->place(m_window->size());
    }
    return QObject::eventFilter(watched, event);
}

void OverlayHost::keepFocusInTopRoute(QWidget *now)
{
    // Under a modal layer the keyboard belongs to the top route: a focus that lands anywhere else in
    // this window (by code, or a click that slipped through) goes back there.
    auto *top = topRoute();
    if (!top || !now || now->window() != m_window || now == top || top->isAncestorOf(now))
        return;
    if (now->property("overlayFloating").toBool())
        return;
    for (auto *w = now->parentWidget(); w; w = w->parentWidget()) {
        if (w->property("overlayFloating").toBool())
            return;
    }
    top->focusContent();
}

} // namespace vesparo
