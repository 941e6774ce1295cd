#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <memory>

namespace vesparo {

class MaintenanceWindow;
class NotificationBloc;
class OverlayHost;
class OverlayRoute;

// Lays the maintenance window, on a veil of black at 80 percent that takes every input, over the whole
// window while the held app-meta record reports maintenance; takes it away when a later check does not.
class MaintenanceOverlay final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaintenanceOverlay)
public:
    static inline const QColor kVeilColor = QColor(0, 0, 0, 204);

    // Lives as a child of `host`.
    MaintenanceOverlay(std::shared_ptr<NotificationBloc> bloc, OverlayHost *host);
    ~MaintenanceOverlay() override;

    // The window on show, or null.
    MaintenanceWindow *window() const;
    OverlayRoute *route() const { return m_route; }

private:
    void scheduleFollow();
    void follow();

    std::shared_ptr<NotificationBloc> m_bloc;
    QPointer<OverlayHost> m_host;
    QPointer<OverlayRoute> m_route;
    bool m_followScheduled = false;
};

} // namespace vesparo
