#include "presentation/maintenance/maintenance_overlay.h"

#include "bloc/notification/notification_bloc.h"
#include "presentation/maintenance/maintenance_window.h"
#include "presentation/overlay/overlay_host.h"

namespace vesparo {

MaintenanceOverlay::MaintenanceOverlay(std::shared_ptr<NotificationBloc> bloc, OverlayHost *host)
    : QObject(host)
    , m_bloc(std::move(bloc))
    , m_host(host)
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &MaintenanceOverlay::scheduleFollow);
    follow();
}

MaintenanceOverlay::~MaintenanceOverlay()
{
    if (m_route)
        m_route->pop();
}

MaintenanceWindow *MaintenanceOverlay::window() const
{
    return m_route && !m_route->isFinished() ? qobject_cast<MaintenanceWindow *>(m_route->content())
                                             : nullptr;
}

void MaintenanceOverlay::scheduleFollow()
{
    // A failure emits an error state and the held loaded state back to back: follow only where the
    // states come to rest, so the veil does not drop and return within one turn of the event loop.
    if (m_followScheduled)
        return;
    m_followScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followScheduled = false;
            follow();
        },
        Qt::QueuedConnection);
}

void MaintenanceOverlay::follow()
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&m_bloc->state());
    const bool on = loaded && loaded->appMetaInfo && loaded->appMetaInfo->underMaintenance;
    if (!on) {
        if (m_route)
            m_route->pop();
        m_route = nullptr;
        return;
    }
    const QString text = loaded->appMetaInfo->maintenanceInfo;
    if (auto *shown = window()) {
        shown->setText(text);
        m_route->relayout();
        return;
    }
    if (m_host)
        m_route = m_host->showVeil(new MaintenanceWindow(text), kVeilColor);
}

} // namespace vesparo
