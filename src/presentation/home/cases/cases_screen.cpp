#include "presentation/home/cases/cases_screen.h"

#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/cases_screen_mobile.h"

#include <QEvent>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

CasesScreen::CasesScreen(CasesScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"CasesScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The desktop's pull-to-refresh: the same unforced load.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &CasesScreen::refresh);
    watchWindow();
    followWidth();
}

CasesScreen::~CasesScreen()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool CasesScreen::isNarrow() const { return m_mobile != nullptr; }
CasesScreenDesktop *CasesScreen::desktop() const { return m_desktop; }
CasesScreenMobile *CasesScreen::mobile() const { return m_mobile; }

void CasesScreen::refresh()
{
    if (m_desktop)
        m_desktop->refresh();
    else if (m_mobile)
        m_mobile->refresh();
}

bool CasesScreen::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        followWidth();
    }
    return QWidget::event(event);
}

bool CasesScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        followWidth();
    return QWidget::eventFilter(watched, event);
}

void CasesScreen::watchWindow()
{
    QWidget *now = parentWidget() ? window() : nullptr;
    if (now == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = now;
    if (m_window)
        m_window->installEventFilter(this);
}

void CasesScreen::followWidth()
{
    // Before the page has a window it is shown on a wide one.
    const int width = m_window ? m_window->width() : 1280;
    const bool narrow = width < kNarrowBelow;
    if (narrow && !m_mobile) {
        delete m_desktop.data();
        m_mobile = new CasesScreenMobile(m_context, this);
        layout()->addWidget(m_mobile);
    } else if (!narrow && !m_desktop) {
        delete m_mobile.data();
        m_desktop = new CasesScreenDesktop(m_context, this);
        layout()->addWidget(m_desktop);
    }
    if (m_desktop)
        m_desktop->setWindowWidth(width);
}

} // namespace vesparo
