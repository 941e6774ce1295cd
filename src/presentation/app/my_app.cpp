#include "presentation/app/my_app.h"

#include "bloc/auth/auth_bloc.h"
#include "core/app_config.h"
#include "core/app_link.h"
#include "presentation/app/app_pages.h"
#include "presentation/app/app_route_context.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/components/address_not_opened_dialog.h"
#include "presentation/maintenance/maintenance_overlay.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "utils/breakpoints.h"
#include "utils/my_light_theme.h"
#include "utils/url_launcher.h"

#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

MyApp::MyApp(std::shared_ptr<AppScope> scope, QWidget *parent)
    : QMainWindow(parent)
    , m_scope(std::move(scope))
    , m_stack(new QStackedWidget(this))
    , m_overlay(new OverlayHost(this))
{
    kMyLightTheme.apply();
    m_overlay->makePrimary();
    // An address the desktop's opener took but then could not open: the user still gets it to copy.
    setExternalUrlFailureHandler([](const QUrl &url, const QString &message) {
        showAddressNotOpened(nullptr, message.isEmpty() ? addressNotOpenedMessage(url) : message, url);
    });
    setWindowTitle(u"Vesparo"_s);
    setObjectName(u"MyApp"_s);
    setMinimumSize(360, 480);
    // The first size, kept within the screen's room: on a small display a larger window cuts the pages off.
    const QSize preferred(1280, 800);
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    resize(room.isEmpty() ? preferred : preferred.boundedTo(room.size()));
    m_stack->addWidget(new QWidget(m_stack)); // the empty view shown until the sign-in state is known
    setCentralWidget(m_stack);
    m_narrow = isNarrowWidth(width());
    if (m_scope) {
        // The window stays empty until the sign-in state first leaves its initial state; the first
        // events are handled from the event loop, so this subscription sees that state.
        connect(m_scope->authBloc().get(), &BlocBase::stateChanged, this, [this] {
            if (!m_initialized && !std::holds_alternative<AuthInitial>(m_scope->authBloc()->state()))
                startRouting();
        });
    }
}

void MyApp::startRouting()
{
    markInitialized();
    m_routeContext = std::make_unique<AppRouteContext>(*m_scope);
    m_router = new AppRouter(appPages().routes(), *m_routeContext, this);
    m_routerView = new RouterView(*m_router, makeRouteWidgets(*m_scope, *m_router));
    setPage(m_routerView);
    new MaintenanceOverlay(m_scope->notificationBloc(), m_overlay);
    const QString link = std::exchange(m_startLink, QString());
    const AppLink start = AppLink::parse(link, AppConfig::instance().webAppUrl());
    if (link.isEmpty() || !start.opens() || !m_router->go(start.location))
        m_router->go(u"/"_s);
    if (!link.isEmpty() && !start.opens())
        followLink(link);
}

void MyApp::openLink(const QString &text)
{
    if (!m_router) {
        m_startLink = text;
        return;
    }
    bringForward();
    followLink(text);
}

void MyApp::followLink(const QString &text)
{
    if (text.isEmpty())
        return;
    const AppLink link = AppLink::parse(text, AppConfig::instance().webAppUrl());
    if (link.opens())
        m_router->go(link.location);
    else
        showNotice(this, u"Link Not Opened"_s, AppLink::problemText(*link.problem));
}

void MyApp::bringForward()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

MyApp::~MyApp()
{
    // The pages refer to the router and its context: let them go first.
    delete m_routerView;
}

void MyApp::setPage(QWidget *page)
{
    if (auto *old = m_stack->currentWidget(); old && old != page) {
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

QWidget *MyApp::page() const { return m_stack->currentWidget(); }

void MyApp::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const bool narrow = isNarrowWidth(event->size().width());
    if (narrow != m_narrow) {
        m_narrow = narrow;
        Q_EMIT narrowChanged(narrow);
    }
}

void MyApp::markInitialized()
{
    if (m_initialized)
        return;
    m_initialized = true;
    Q_EMIT initialized();
}

} // namespace vesparo
