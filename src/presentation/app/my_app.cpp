#include "presentation/app/my_app.h"

#include "presentation/app/app_scope.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/breakpoints.h"
#include "utils/my_light_theme.h"

#include <QResizeEvent>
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
    setWindowTitle(u"Vesparo"_s);
    setObjectName(u"MyApp"_s);
    setMinimumSize(360, 480);
    resize(1280, 800);
    m_stack->addWidget(new QWidget(m_stack)); // the empty view shown until the sign-in state is known
    setCentralWidget(m_stack);
    m_narrow = isNarrowWidth(width());
}

MyApp::~MyApp() = default;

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
