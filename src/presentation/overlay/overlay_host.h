#pragma once

#include "presentation/overlay/overlay_route.h"
#include "presentation/overlay/snack_bar.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <memory>

namespace vesparo {

class Clock;
class ClockTimer;

// The overlay layer of one window: dialogs, bottom sheets, the drawer and veils stacked in the order
// they open, each over its own barrier, and the snack bars above them. Everything is drawn inside the
// window, so it is testable offscreen and follows the window's size.
class OverlayHost final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverlayHost)
public:
    explicit OverlayHost(QWidget *window, std::shared_ptr<Clock> clock = {});
    ~OverlayHost() override;

    // The host of `widget`'s window, or nothing.
    static OverlayHost *of(const QWidget *widget);
    // The main window's host, for callers that have no widget at hand (error dialogs).
    static OverlayHost *primary();
    void makePrimary();

    QWidget *window() const { return m_window; }

    // The host takes the content; each call returns the new, topmost route (await `result()`).
    OverlayRoute *showDialog(QWidget *dialog, OverlayOptions options = {});
    OverlayRoute *showBottomSheet(QWidget *sheet, OverlayOptions options = {});
    OverlayRoute *showDrawer(QWidget *drawer, OverlayOptions options = {});
    // Takes every mouse and keyboard input until popped. Not dismissible by the user. A veil that holds
    // windows keeps every window opened after it waiting beneath it; one that does not holds only what
    // lies beneath it (see `OverlayOptions::holdsWindows`).
    OverlayRoute *showVeil(QWidget *content = nullptr, QColor color = Qt::transparent,
                           bool holdsWindows = true);

    QList<OverlayRoute *> routes() const; // open routes, bottom to top
    OverlayRoute *topRoute() const;

    // Closes every dialog, sheet and drawer as dismissed (sign-out). Veils belong to the views that
    // raised them and stay; so do snack bars.
    void closeAll();

    // Queued: one at a time, each for `duration`.
    void showSnackBar(const QString &text, SnackBarStyle style = SnackBarStyle::Normal,
                      std::chrono::milliseconds duration = std::chrono::seconds(3));
    SnackBar *currentSnackBar() const { return m_snackBar; }
    int pendingSnackBars() const { return int(m_snackQueue.size()); }
    void clearSnackBars();

    // Slide animations on (default) or off.
    void setAnimated(bool animated) { m_animated = animated; }

Q_SIGNALS:
    void routesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OverlayRoute *push(OverlayKind kind, QWidget *content, OverlayOptions options);
    void raiseFloating();
    void showWaiting();
    void nextSnackBar();
    void keepFocusInTopRoute(QWidget *now);

    struct PendingSnack {
        QString text;
        SnackBarStyle style;
        std::chrono::milliseconds duration;
    };

    QPointer<QWidget> m_window;
    std::shared_ptr<Clock> m_clock;
    QList<QPointer<OverlayRoute>> m_routes;
    std::deque<PendingSnack> m_snackQueue;
    QPointer<SnackBar> m_snackBar;
    std::unique_ptr<ClockTimer> m_snackTimer;
    bool m_animated = true;
};

} // namespace vesparo
