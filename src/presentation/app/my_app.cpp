#include "presentation/app/my_app.h"

#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

MyApp::MyApp(QWidget *parent) : QMainWindow(parent), m_stack(new QStackedWidget(this))
{
    setWindowTitle(u"Vesparo"_s);
    setObjectName(u"MyApp"_s);
    setMinimumSize(360, 480);
    resize(1280, 800);
    m_stack->addWidget(new QWidget(m_stack)); // the empty view shown until the sign-in state is known
    setCentralWidget(m_stack);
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

void MyApp::markInitialized()
{
    if (m_initialized)
        return;
    m_initialized = true;
    Q_EMIT initialized();
}

} // namespace vesparo
